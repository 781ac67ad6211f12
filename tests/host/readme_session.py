#!/usr/bin/python3
# The README's first session as steps for pty_session.py: what a designer reads there, typed as written.
#   readme_session.py README.md > steps
# The session is the first ``` block after the heading "## A first session". Each line, its comment (what follows
# two or more blanks) left out:
#   Command: TEXT        waits for the prompt Command:, types TEXT (<Ctrl-D> ends the input); after a step, which
#                        ran at the prompt already shown, types it at once
#   > STEP               types the dialog or palette step
#   Dialog #N ...        waits until the dialog lists its controls
#   PROMPT...            (ending in "...") waits for the prompt, types Enter
#   PROMPT:TEXT          waits for the prompt (up to its last colon, ":" or "："), types TEXT (<Esc> is the Esc key)
#   TEXT                 types TEXT
#   (indented lines are what the host shows and are left out)
import re
import sys

HEADING = "## A first session"


def session_lines(readme):
    text = open(readme, encoding="utf-8").read()
    after = text[text.index(HEADING):]
    block = after.split("```\n", 2)[1]
    return block.splitlines()


def steps(line, after_step):
    typed = re.split(r"\s{2,}", line.rstrip(), maxsplit=1)[0]
    if typed.startswith("> "):
        return ["type " + typed]
    if typed.startswith("Dialog #"):
        return ["expect " + typed.split(" ", 2)[0] + " " + typed.split(" ", 2)[1]]
    if typed.startswith("Command: "):
        command = typed[len("Command: "):]
        return ([] if after_step else ["expect Command: "]) + ["eof" if command == "<Ctrl-D>" else "type " + command]
    if typed.endswith("..."):
        return ["expect " + typed, "type "]
    colon = max(typed.rfind(":"), typed.rfind("："))
    if colon < 0:
        return ["type " + typed]
    value = typed[colon + 1:].strip()
    return ["expect " + typed[:colon + 1], "type " + ("<ESC>" if value == "<Esc>" else value)]


def main():
    after_step = False
    for line in session_lines(sys.argv[1]):
        if not line.strip() or line[0] == " ":
            continue
        for step in steps(line, after_step):
            print(step)
        after_step = line.startswith("> ")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
# A designer at a terminal: runs a command on a pseudo-terminal and types the steps of a file into it, each step
# waiting for what the screen should show first. Prints what the terminal showed; exits with the command's status
# (124 when a step or the command's end timed out).
#   pty_session.py STEPS -- COMMAND...
# Steps, one a line (UTF-8):
#   expect TEXT   waits until TEXT shows after what the last expect found
#   type TEXT     types TEXT and Enter; <ESC> in TEXT is the Esc key, <CTRL-D> Ctrl-D
#   eof           Ctrl-D at the start of a line (the end of input)
#   pause SECONDS waits
import os
import pty
import select
import signal
import sys
import time

STEP_TIMEOUT = 120.0
END_TIMEOUT = 120.0


class Terminal:
    def __init__(self, argv):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvp(argv[0], argv)
        self.shown = b""
        self.seen = 0

    def read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        self.shown += data
        return True

    def expect(self, text):
        wanted = text.encode("utf-8")
        end = time.monotonic() + STEP_TIMEOUT
        while True:
            at = self.shown.find(wanted, self.seen)
            if at >= 0:
                self.seen = at + len(wanted)
                return True
            if time.monotonic() > end or not self.read(0.1):
                return self.shown.find(wanted, self.seen) >= 0

    def type(self, text):
        data = text.replace("<ESC>", "\x1b").replace("<CTRL-D>", "\x04").encode("utf-8")
        os.write(self.fd, data)
        self.read(0.05)

    def finish(self):
        """Reads to the end of the output, then the command's status; kills it when it does not end in time."""
        end = time.monotonic() + END_TIMEOUT
        while time.monotonic() < end and self.read(0.1):
            pass
        if time.monotonic() >= end:
            self.kill()
            return 124
        _, status = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(status)

    def kill(self):
        try:
            os.killpg(self.pid, signal.SIGKILL)
        except OSError:
            pass
        os.waitpid(self.pid, 0)


def main():
    separator = sys.argv.index("--")
    steps_file, argv = sys.argv[1], sys.argv[separator + 1:]
    terminal = Terminal(argv)
    failed = None
    with open(steps_file, encoding="utf-8") as steps:
        for number, line in enumerate(steps, 1):
            line = line.rstrip("\n")
            word, _, rest = line.partition(" ")
            if word == "expect":
                if not terminal.expect(rest):
                    failed = "step %d timed out: %s" % (number, line)
                    break
            elif word == "type":
                terminal.type(rest + "\n")
            elif word == "eof":
                terminal.type("\x04")
            elif word == "pause":
                time.sleep(float(rest))
    code = terminal.finish() if failed is None else None
    if failed is not None:
        terminal.kill()
        code = 124
    sys.stdout.write(terminal.shown.decode("utf-8", "replace").replace("\r\n", "\n"))
    if failed is not None:
        sys.stdout.write("\n[pty_session: %s]\n" % failed)
    sys.exit(code)


if __name__ == "__main__":
    main()

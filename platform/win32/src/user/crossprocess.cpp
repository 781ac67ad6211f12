// Top-level windows seen from other processes. Each top-level window is published as one small file under the
// platform's runtime folder (title, class, process, state, children), rewritten when it changes and removed when the
// window goes; a file whose process died is ignored and cleared. Each process that publishes has a request channel,
// a Unix datagram socket, that its message loop drains: showing, raising, posting and sending to its windows.
#include "windowtable.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "messagequeue.h"
#include "pflog.h"
#include "pfwindow.h"

using namespace pfwin;

namespace {

// --- The runtime folder and the published records ---

std::string MakeRuntimeFolder() {
  std::string folder;
  // An empty variable counts as unset at both steps. Processes see each other's windows only if
  // they arrive at the same folder here.
  if (const char* own = std::getenv("PLATFORM_RUNTIME_DIR"); own && *own) {
    folder = own;
  } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
    folder = std::string(xdg) + "/winplatform";
  } else {
    folder = "/tmp/winplatform-" + std::to_string(getuid());
  }
  // mkdir makes just the last component, so the folder has to come before its "windows" subfolder.
  // The results are not looked at, since an existing folder is the normal case.
  mkdir(folder.c_str(), 0700);
  mkdir((folder + "/windows").c_str(), 0700);
  return folder;
}

// Read once per process, as the environment of a process does not change its runtime folder.
const std::string& RuntimeFolder() {
  static const std::string folder = MakeRuntimeFolder();
  return folder;
}

// Padded to 16 hex digits, so 0x1234 gives "0000000000001234". ForeignWindows counts on this width
// when it picks the handle out of a file name.
std::string HandleText(HWND hWnd) {
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hWnd)));
  return text;
}

HWND HandleFromText(const std::string& text) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text.c_str(), nullptr, 16)));
}

std::string RecordPath(HWND hWnd) { return RuntimeFolder() + "/windows/" + HandleText(hWnd) + ".win"; }

std::string ChannelPath(DWORD pid) { return RuntimeFolder() + "/" + std::to_string(pid) + ".sock"; }

// Class and title go into the record as hex, since a newline in them would end their line early:
// "A" and a newline become "410a".
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  // Takes digits in pairs; an odd digit at the end is dropped.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
  }
  return out;
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it does, under
// another user. Pid 0 is ruled out first, because kill would take it as the caller's own process
// group.
bool ProcessAlive(DWORD pid) { return pid && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The text is both the content of the file and what Publish compares to see a change, so a field
// added here also decides when a record is rewritten. The keys must match those in ParseRecord.
std::string RecordText(const Window& window) {
  std::ostringstream out;
  out << "pid=" << getpid() << "\ntid=" << window.threadId << "\nclass=" << Hex(window.cls->name)
      << "\ntitle=" << Hex(window.text) << "\nstyle=" << window.style << "\nexstyle=" << window.exStyle
      << "\nrect=" << window.rect.left << ',' << window.rect.top << ',' << window.rect.right << ','
      << window.rect.bottom
      << "\nfirstchild=" << (window.children.empty() ? std::string("0") : HandleText(window.children.front())) << '\n';
  return out.str();
}

bool ParseRecord(HWND hWnd, const std::string& text, ForeignWindow& info) {
  std::istringstream in(text);
  std::string line;
  // Starting from an empty record leaves fields without a line at their defaults, not at what the
  // caller's variable held before.
  info = ForeignWindow{};
  info.handle = hWnd;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    // Lines without '=' and unknown keys are passed over, so a record with additional keys still
    // reads.
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "pid") info.processId = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
    if (key == "tid") info.threadId = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
    if (key == "class") info.className = Unhex(value);
    if (key == "title") info.title = Unhex(value);
    if (key == "style") info.style = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
    if (key == "exstyle") info.exStyle = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
    if (key == "rect") {
      long l = 0, t = 0, r = 0, b = 0;
      std::sscanf(value.c_str(), "%ld,%ld,%ld,%ld", &l, &t, &r, &b);
      info.rect = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
    }
    if (key == "firstchild") info.firstChild = HandleFromText(value);
  }
  // Without a pid there is no process to check or to send to, so such a record is refused.
  return info.processId != 0;
}

bool ReadFile(const std::string& path, std::string& text) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[4096];
  size_t n;
  text.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
  // The temporary file lies beside the target, so the rename replaces it in one step and a reader
  // finds either the old record or the new one. Its longer name fails the length test in
  // ForeignWindows.
  std::string temporary = path + ".tmp" + std::to_string(getpid());
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose writes out what is still buffered, so its failure counts too. It stands first in the
  // condition so that the file is closed even after a short write.
  written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// What each published window's file holds now, so that an unchanged window is not rewritten.
std::map<HWND, std::string>& Published() {
  // Never destroyed, so that RemoveOwnTraces can still walk it while the process exits.
  static auto* published = new std::map<HWND, std::string>;
  static pid_t owner = getpid();
  if (owner != getpid()) {  // a forked child publishes only its own windows
    owner = getpid();
    published->clear();
  }
  return *published;
}

int OpenChannel();

// While publication is held, the windows whose record waits to be written.
std::set<HWND>& Deferred() {
  static auto* deferred = new std::set<HWND>;
  return *deferred;
}

int& HoldDepth() {
  static int depth = 0;
  return depth;
}

std::string TitleLine(const std::string& record) {
  // The match begins at a newline, so the search for the end of the line starts one further on.
  // The result keeps that first newline; both sides of the comparison in Publish do.
  const size_t at = record.find("\ntitle=");
  return at == std::string::npos ? std::string() : record.substr(at, record.find('\n', at + 1) - at);
}

// Writes the window's record when it changed. While publication is held, a window already published keeps its
// old record until the hold ends or the process next looks at its messages, unless its title changed: a new window
// and a new title are what other processes look for.
void Publish(HWND hWnd, bool mayDefer) {
  WindowPtr window = Find(hWnd);
  // Only top-level windows get a record; children, message-only windows and windows being
  // destroyed do not.
  if (!window || window->parent || window->messageOnly || window->destroying) return;
  std::string text = RecordText(*window);
  auto known = Published().find(hWnd);
  // A window that changed and changed back under a hold is right on disk already, so its waiting
  // write is dropped.
  if (known != Published().end() && known->second == text) {
    Deferred().erase(hWnd);
    return;
  }
  if (mayDefer && HoldDepth() > 0 && known != Published().end() && TitleLine(known->second) == TitleLine(text)) {
    Deferred().insert(hWnd);
    return;
  }
  Deferred().erase(hWnd);
  // The channel opens before the record is written: whoever reads the pid in the record can then
  // already reach the socket.
  if (OpenChannel() < 0 || !WriteFileAtomically(RecordPath(hWnd), text)) {
    PfLog("Window publication: cannot write %s", RecordPath(hWnd).c_str());
    return;
  }
  // Noted only after a successful write, so that after a failure the next Publish tries again even
  // if the window has not changed.
  Published()[hWnd] = text;
}

void PublishDeferred() {
  std::set<HWND> waiting;
  // The set is emptied by the swap first, because Publish erases from Deferred() and would disturb
  // a loop over it. Passing false keeps a window from being put off again.
  waiting.swap(Deferred());
  for (HWND hWnd : waiting) Publish(hWnd, false);
}

// --- The request channel ---

enum RequestKind : uint32_t { kShow = 1, kSetPos, kActivate, kPost, kSend, kReply };

// Travels as raw bytes with dataSize bytes of data behind it, so every process sharing the runtime
// folder must have the same layout. Fields a request does not use stay zero.
struct RequestHeader {
  uint32_t kind;
  uint32_t senderPid;
  // Numbered by the sender; a reply carries the number of the request it answers.
  uint64_t sequence;
  uint64_t hwnd;
  uint64_t insertAfter;
  uint64_t wParam;
  // In a reply this holds the result of the message.
  int64_t lParam;
  uint64_t dwData;  // COPYDATASTRUCT's dwData
  uint32_t msg;
  int32_t x, y, cx, cy;
  // SetWindowPos flags for kSetPos, foreground or not for kActivate, and in a reply 1 for
  // delivered or 0 for no such window.
  uint32_t flags;
  uint32_t dataSize;
};

struct Channel {
  int fd = -1;
  pid_t pid = 0;
  uint64_t nextSequence = 1;
};

Channel& OwnChannel() {
  static Channel channel;
  // The number sequence starts again at 1 with the new channel.
  if (channel.pid != getpid()) {  // a forked child opens its own
    channel = Channel{};
    channel.pid = getpid();
  }
  return channel;
}

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and one byte less than the field is copied, so the path always ends
  // in a terminator.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

// At a normal exit the process takes its channel and its windows' records away; after a crash, readers skip them
// because the process is gone.
void RemoveOwnTraces() {
  // Publish opens the channel before it writes, so without a channel there are no records either.
  // A forked child that inherited this exit handler but opened no channel has fd -1 here and
  // leaves its parent's files alone.
  if (OwnChannel().fd < 0) return;
  unlink(ChannelPath(static_cast<DWORD>(getpid())).c_str());
  for (const auto& entry : Published()) std::remove(RecordPath(entry.first).c_str());
}

int OpenChannel() {
  Channel& channel = OwnChannel();
  if (channel.fd >= 0) return channel.fd;
  std::string path = ChannelPath(static_cast<DWORD>(getpid()));
  // The field must also hold the terminator, hence >=: with the 108 bytes Linux gives it, 107 is
  // the longest path.
  if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
    PfLog("Window requests: the runtime folder's path is too long for a socket: %s", path.c_str());
    return -1;
  }
  // Non-blocking, so that ReceiveOne returns when nothing waits and a send to a full channel fails
  // instead of stalling the caller.
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A socket file left by an earlier process with the same pid would make bind fail.
  unlink(path.c_str());
  sockaddr_un address = AddressOf(path);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    PfLog("Window requests: cannot open the channel %s (%s)", path.c_str(), std::strerror(errno));
    close(fd);
    return -1;
  }
  channel.fd = fd;
  static pid_t registeredFor = 0;
  if (registeredFor != getpid()) {
    registeredFor = getpid();
    // The path above has already built RuntimeFolder's static text. Exit undoes things in reverse
    // order, so the handler still finds that text alive.
    std::atexit(RemoveOwnTraces);
  }
  return fd;
}

bool SendRequest(DWORD pid, const RequestHeader& header, const void* data = nullptr) {
  // The sender needs its own channel as well, since a reply comes back to the path made from its
  // pid.
  int fd = OpenChannel();
  if (fd < 0) return false;
  // Header and data form one datagram, so the receiver never has to piece a request together.
  std::string packet(reinterpret_cast<const char*>(&header), sizeof header);
  if (data && header.dataSize) packet.append(static_cast<const char*>(data), header.dataSize);
  sockaddr_un address = AddressOf(ChannelPath(pid));
  ssize_t sent = sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
  if (sent == static_cast<ssize_t>(packet.size())) return true;
  PfLog("Window requests: process %u cannot be reached (%s)", pid, std::strerror(errno));
  return false;
}

RequestHeader NewRequest(RequestKind kind, HWND hWnd) {
  RequestHeader header{};
  header.kind = kind;
  header.senderPid = static_cast<uint32_t>(getpid());
  // NewRequest also serves for replies; there the caller overwrites this number with that of the
  // request.
  header.sequence = OwnChannel().nextSequence++;
  header.hwnd = reinterpret_cast<uintptr_t>(hWnd);
  return header;
}

// A reply to a send, when the packet is one; other requests are handled as they come.
bool ReceiveOne(RequestHeader& header, std::string& data) {
  int fd = OwnChannel().fd;
  if (fd < 0) return false;
  // Left uninitialised: a datagram fills what it uses, and untouched pages cost nothing.
  constexpr size_t kBufferSize = 1 << 20;
  // The data is copied out before the request is handled, so a handler that itself sends and
  // receives may reuse the buffer.
  static thread_local std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  ssize_t n = recv(fd, buffer.get(), kBufferSize, 0);
  // With nothing waiting recv gives -1, which ends the loops of the callers.
  if (n < static_cast<ssize_t>(sizeof header)) return false;
  std::memcpy(&header, buffer.get(), sizeof header);
  size_t available = static_cast<size_t>(n) - sizeof header;
  // The smaller of the two sizes holds: a dataSize larger than what arrived does not read past the
  // packet.
  data.assign(buffer.get() + sizeof header, std::min<size_t>(available, header.dataSize));
  return true;
}

// A pointer from the sender means nothing in this process. WM_COPYDATA and WM_SETTEXT therefore
// get pointers into the data that came along, valid only until the call returns; every other
// message gets its lParam as a plain number.
LRESULT DeliverSend(HWND hWnd, const RequestHeader& header, std::string& data) {
  if (header.msg == WM_COPYDATA) {
    COPYDATASTRUCT copy{static_cast<ULONG_PTR>(header.dwData), static_cast<DWORD>(data.size()),
                        data.empty() ? nullptr : &data[0]};
    return SendMessageA(hWnd, WM_COPYDATA, static_cast<WPARAM>(header.wParam), reinterpret_cast<LPARAM>(&copy));
  }
  if (header.msg == WM_SETTEXT) return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(data.c_str()));
  return SendMessageA(hWnd, header.msg, static_cast<WPARAM>(header.wParam), static_cast<LPARAM>(header.lParam));
}

void Handle(const RequestHeader& header, std::string& data) {
  HWND hWnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(header.hwnd));
  if (!Find(hWnd)) {
    // A sender waits for its answer, so it is told at once that the window is gone and need not
    // run into its timeout. Other requests to a missing window are dropped.
    if (header.kind == kSend) {
      RequestHeader reply = NewRequest(kReply, hWnd);
      reply.sequence = header.sequence;
      reply.flags = 0;  // no such window
      SendRequest(header.senderPid, reply);
    }
    return;
  }
  switch (header.kind) {
    case kShow:
      // kShow carries the show command in x.
      ShowWindow(hWnd, header.x);
      break;
    case kSetPos:
      SetWindowPos(hWnd, reinterpret_cast<HWND>(static_cast<uintptr_t>(header.insertAfter)), header.x, header.y,
                   header.cx, header.cy, header.flags);
      break;
    case kActivate:
      if (header.flags) {
        SetForegroundWindow(hWnd);
      } else {
        BringWindowToTop(hWnd);
      }
      break;
    case kPost:
      PostMessageA(hWnd, header.msg, static_cast<WPARAM>(header.wParam), static_cast<LPARAM>(header.lParam));
      break;
    case kSend: {
      RequestHeader reply = NewRequest(kReply, hWnd);
      reply.sequence = header.sequence;
      // Runs the window procedure to its end before the reply leaves, so the sender's timeout has
      // to cover the whole handling.
      reply.lParam = DeliverSend(hWnd, header, data);
      reply.flags = 1;
      SendRequest(header.senderPid, reply);
      break;
    }
    default:
      break;
  }
}

bool ForeignInfoOrFail(HWND hWnd, ForeignWindow& info) {
  if (FindForeignWindow(hWnd, info)) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

}  // namespace

namespace pfwin {

void PublishWindow(HWND hWnd) { Publish(hWnd, true); }

void UnpublishWindow(HWND hWnd) {
  Deferred().erase(hWnd);
  auto it = Published().find(hWnd);
  // Only a window this process has published has a file to take away; for others the call does
  // nothing.
  if (it == Published().end()) return;
  Published().erase(it);
  std::remove(RecordPath(hWnd).c_str());
}

bool FindForeignWindow(HWND hWnd, ForeignWindow& info) {
  if (!IsForeignHandle(hWnd)) return false;
  std::string text;
  if (!ReadFile(RecordPath(hWnd), text) || !ParseRecord(hWnd, text, info)) return false;
  // Looking a window up also clears the record of a dead process, so ForeignWindows needs no
  // clean-up pass of its own.
  if (!ProcessAlive(info.processId)) {
    std::remove(RecordPath(hWnd).c_str());
    return false;
  }
  return true;
}

std::vector<ForeignWindow> ForeignWindows() {
  std::vector<std::pair<time_t, ForeignWindow>> found;
  std::string folder = RuntimeFolder() + "/windows";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // 16 hex digits and ".win" make 20 characters; this passes over ".", ".." and half-written
    // temporary files.
    if (name.size() != 20 || name.compare(16, 4, ".win") != 0) continue;
    HWND hWnd = HandleFromText(name.substr(0, 16));
    ForeignWindow info;
    if (!FindForeignWindow(hWnd, info)) continue;
    // Zeroed, so that a record that vanishes before stat gets time 0 and sorts last.
    struct stat st {};
    stat((folder + "/" + name).c_str(), &st);
    found.emplace_back(st.st_mtime, info);
  }
  closedir(dir);
  // The most recently written record comes first. Times are whole seconds, and the stable sort
  // keeps records of the same second in the order the folder gave them.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<ForeignWindow> windows;
  for (auto& entry : found) windows.push_back(entry.second);
  return windows;
}

BOOL ForeignWindowFlag(HWND hWnd, DWORD styleBit) {
  ForeignWindow info;
  // A window that cannot be found reads as FALSE, the same as one without the bit.
  return FindForeignWindow(hWnd, info) && (info.style & styleBit) ? TRUE : FALSE;
}

BOOL ForeignShowWindow(HWND hWnd, int cmd) {
  ForeignWindow info;
  if (!ForeignInfoOrFail(hWnd, info)) return FALSE;
  RequestHeader request = NewRequest(kShow, hWnd);
  request.x = cmd;
  SendRequest(info.processId, request);
  // Like ShowWindow, tells whether the window was visible before, going by its record; it does not
  // tell whether the request went out.
  return (info.style & WS_VISIBLE) ? TRUE : FALSE;
}

BOOL ForeignSetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  ForeignWindow info;
  if (!ForeignInfoOrFail(hWnd, info)) return FALSE;
  RequestHeader request = NewRequest(kSetPos, hWnd);
  request.insertAfter = reinterpret_cast<uintptr_t>(insertAfter);
  request.x = x;
  request.y = y;
  request.cx = cx;
  request.cy = cy;
  request.flags = flags;
  // TRUE means the request was sent; the other process carries it out later, when it drains its
  // channel.
  return SendRequest(info.processId, request) ? TRUE : FALSE;
}

BOOL ForeignActivate(HWND hWnd, bool foreground) {
  ForeignWindow info;
  if (!ForeignInfoOrFail(hWnd, info)) return FALSE;
  RequestHeader request = NewRequest(kActivate, hWnd);
  request.flags = foreground ? 1 : 0;
  return SendRequest(info.processId, request) ? TRUE : FALSE;
}

BOOL ForeignPostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ForeignWindow info;
  if (!ForeignInfoOrFail(hWnd, info)) return FALSE;
  RequestHeader request = NewRequest(kPost, hWnd);
  request.msg = msg;
  // Both parameters cross as plain numbers, so a pointer in them is of no use to the receiver.
  request.wParam = wParam;
  request.lParam = lParam;
  return SendRequest(info.processId, request) ? TRUE : FALSE;
}

bool ForeignSendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs, LRESULT& result) {
  result = 0;
  ForeignWindow info;
  if (!ForeignInfoOrFail(hWnd, info)) return false;
  // Length and text are answered from the record without asking the other process, so they work
  // even while it is busy, with the title as last published.
  if (msg == WM_GETTEXTLENGTH) {
    result = static_cast<LRESULT>(info.title.size());
    return true;
  }
  if (msg == WM_GETTEXT) {
    char* out = reinterpret_cast<char*>(lParam);
    if (!out || wParam == 0) return true;
    // wParam counts the terminator: for the title "Hello" and a wParam of 4, three characters are
    // copied and 3 is returned.
    size_t length = std::min<size_t>(info.title.size(), wParam - 1);
    std::memcpy(out, info.title.data(), length);
    out[length] = '\0';
    result = static_cast<LRESULT>(length);
    return true;
  }
  RequestHeader request = NewRequest(kSend, hWnd);
  request.msg = msg;
  request.wParam = wParam;
  request.lParam = lParam;
  std::string data;
  if (msg == WM_COPYDATA && lParam) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // Only the structure's values and the bytes behind lpData travel; DeliverSend builds a new
    // COPYDATASTRUCT around them.
    request.dwData = copy->dwData;
    if (copy->lpData && copy->cbData) data.assign(static_cast<const char*>(copy->lpData), copy->cbData);
  } else if (msg == WM_SETTEXT && lParam) {
    data = reinterpret_cast<const char*>(lParam);
  }
  // Must be set before sending, as SendRequest appends exactly this many bytes.
  request.dataSize = static_cast<uint32_t>(data.size());
  if (!SendRequest(info.processId, request, data.data())) return false;
  // Waits for the reply, handling what others ask of this process meanwhile, as a thread in SendMessage does.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int fd = OwnChannel().fd;
  // The deadline is looked at between rounds, so a handler running in the inner loop can stretch
  // the wait. A timeout of 0 sends the message and reports ERROR_TIMEOUT without looking for a
  // reply.
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd wait{fd, POLLIN, 0};
    // Waits at most 10 ms at a time, so the deadline is noticed soon even if nothing arrives.
    poll(&wait, 1, 10);
    RequestHeader header{};
    std::string payload;
    while (ReceiveOne(header, payload)) {
      // The number ties the reply to this very send; a late answer to one that has already timed
      // out does not match and is dropped.
      if (header.kind == kReply && header.sequence == request.sequence) {
        result = static_cast<LRESULT>(header.lParam);
        // The window had a record when the send began but was gone when the request was handled.
        if (!header.flags) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return header.flags != 0;
      }
      // Without this, two processes sending to each other would both wait until their timeouts.
      if (header.kind != kReply) Handle(header, payload);
    }
  }
  SetLastError(ERROR_TIMEOUT);
  return false;
}

}  // namespace pfwin

BOOL PfIsForeignWindow(HWND hWnd) {
  ForeignWindow info;
  return FindForeignWindow(hWnd, info) ? TRUE : FALSE;
}

void PfDrainWindowRequests() {
  PublishDeferred();  // what this process's windows are now, before it answers anyone
  // Without a channel nobody can have sent anything, and none is opened just to look.
  if (OwnChannel().fd < 0) return;
  RequestHeader header{};
  std::string data;
  while (ReceiveOne(header, data)) {
    // No send is waiting at this point, so a reply found here came too late and is dropped.
    if (header.kind != kReply) Handle(header, data);
  }
}

// The pointer stays valid while the process runs, as it refers to the static text in
// RuntimeFolder.
const char* PfWindowRuntimeFolder() { return RuntimeFolder().c_str(); }

void PfHoldWindowPublication(BOOL hold) {
  if (hold) {
    ++HoldDepth();
    return;
  }
  // Holds nest: after two holds the first release only lowers the depth to 1, and the second
  // writes the waiting records. A release without a hold does nothing.
  if (HoldDepth() > 0 && --HoldDepth() == 0) PublishDeferred();
}

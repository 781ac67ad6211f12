// FormatMessage: the system's messages for the error codes the platform gives, in the words of a Chinese (code page
// 936) Windows, each ending in CRLF; message strings with %1..%99 inserts; buffers of the caller or LocalAlloc.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "pflog.h"

namespace {

struct SystemMessage {
  DWORD code;
  const char* text;
};

const SystemMessage kSystemMessages[] = {
    {ERROR_SUCCESS, "操作成功完成。"},
    {ERROR_INVALID_FUNCTION, "函数不正确。"},
    {ERROR_FILE_NOT_FOUND, "系统找不到指定的文件。"},
    {ERROR_PATH_NOT_FOUND, "系统找不到指定的路径。"},
    {ERROR_TOO_MANY_OPEN_FILES, "系统无法打开文件。"},
    {ERROR_ACCESS_DENIED, "拒绝访问。"},
    {ERROR_INVALID_HANDLE, "句柄无效。"},
    {ERROR_NOT_ENOUGH_MEMORY, "存储空间不足，无法处理此命令。"},
    {ERROR_INVALID_DATA, "数据无效。"},
    {ERROR_OUTOFMEMORY, "存储空间不足，无法完成此操作。"},
    {ERROR_INVALID_DRIVE, "系统找不到指定的驱动器。"},
    {ERROR_CURRENT_DIRECTORY, "无法删除目录。"},
    {ERROR_NOT_SAME_DEVICE, "系统无法将文件移到不同的驱动器。"},
    {ERROR_NO_MORE_FILES, "没有更多文件。"},
    {ERROR_WRITE_PROTECT, "介质受写入保护。"},
    {ERROR_BAD_LENGTH, "程序发出命令，但命令长度不正确。"},
    {ERROR_WRITE_FAULT, "系统无法写入指定的设备。"},
    {ERROR_READ_FAULT, "系统无法从指定的设备上读取。"},
    {ERROR_GEN_FAILURE, "连到系统上的设备没有发挥作用。"},
    {ERROR_SHARING_VIOLATION, "另一个程序正在使用此文件，进程无法访问。"},
    {ERROR_LOCK_VIOLATION, "另一个程序已锁定文件的一部分，进程无法访问。"},
    {ERROR_HANDLE_EOF, "已到文件结尾。"},
    {ERROR_HANDLE_DISK_FULL, "磁盘已满。"},
    {ERROR_NOT_SUPPORTED, "不支持该请求。"},
    {ERROR_BAD_NETPATH, "找不到网络路径。"},
    {ERROR_FILE_EXISTS, "文件存在。"},
    {ERROR_CANNOT_MAKE, "无法创建目录或文件。"},
    {ERROR_INVALID_PARAMETER, "参数错误。"},
    {ERROR_BROKEN_PIPE, "管道已结束。"},
    {ERROR_OPEN_FAILED, "系统无法打开指定的设备或文件。"},
    {ERROR_BUFFER_OVERFLOW, "文件名太长。"},
    {ERROR_DISK_FULL, "磁盘空间不足。"},
    {ERROR_CALL_NOT_IMPLEMENTED, "这个系统不支持该功能。"},
    {ERROR_INSUFFICIENT_BUFFER, "传递给系统调用的数据区域太小。"},
    {ERROR_INVALID_NAME, "文件名、目录名或卷标语法不正确。"},
    {ERROR_MOD_NOT_FOUND, "找不到指定的模块。"},
    {ERROR_PROC_NOT_FOUND, "找不到指定的程序。"},
    {ERROR_NEGATIVE_SEEK, "尝试将文件指针移至文件开头之前。"},
    {ERROR_SEEK_ON_DEVICE, "无法在指定的设备或文件上设置文件指针。"},
    {ERROR_DIR_NOT_EMPTY, "目录不是空的。"},
    {ERROR_BAD_PATHNAME, "指定的路径无效。"},
    {ERROR_BUSY, "请求的资源在使用中。"},
    {ERROR_ALREADY_EXISTS, "当文件已存在时，无法创建该文件。"},
    {ERROR_BAD_EXE_FORMAT, "%1 不是有效的 Win32 应用程序。"},
    {ERROR_FILENAME_EXCED_RANGE, "文件名或扩展名太长。"},
    {ERROR_MORE_DATA, "有更多数据可用。"},
    {ERROR_NO_MORE_ITEMS, "没有可用的数据了。"},
    {ERROR_DIRECTORY, "目录名称无效。"},
    {ERROR_NOACCESS, "内存分配访问无效。"},
    {ERROR_BADDB, "配置注册表数据库损坏。"},
    {ERROR_BADKEY, "配置注册表项无效。"},
    {ERROR_CANTOPEN, "无法打开配置注册表项。"},
    {ERROR_CANTREAD, "无法读取配置注册表项。"},
    {ERROR_CANTWRITE, "无法写入配置注册表项。"},
    {ERROR_KEY_DELETED, "试图在标记为删除的注册表项上进行非法操作。"},
    {ERROR_NO_UNICODE_TRANSLATION, "在多字节的目标代码页中，没有此 Unicode 字符可以映射到的字符。"},
    {ERROR_CANCELLED, "操作已被用户取消。"},
    {static_cast<DWORD>(E_UNEXPECTED), "灾难性故障"},
    {static_cast<DWORD>(E_NOTIMPL), "未实现"},
    {static_cast<DWORD>(E_NOINTERFACE), "不支持此接口"},
    {static_cast<DWORD>(E_POINTER), "无效指针"},
    {static_cast<DWORD>(E_ABORT), "操作已中止"},
    {static_cast<DWORD>(E_FAIL), "未指定的错误"},
    {static_cast<DWORD>(NTE_BAD_DATA), "不正确的数据。"},
    {static_cast<DWORD>(NTE_BAD_KEY_STATE), "项不适于在指定状态下使用。"},
};

// The text of a system message; an HRESULT of the Win32 facility has its Win32 code's text.
const char* SystemMessageText(DWORD code) {
  for (const SystemMessage& message : kSystemMessages) {
    if (message.code == code) return message.text;
  }
  if ((code & 0xFFFF0000u) == 0x80070000u) return SystemMessageText(code & 0xFFFF);
  return nullptr;
}

// The languages a Chinese Windows has its messages in: the neutral and default ones, and Simplified Chinese.
bool IsAvailableLanguage(DWORD language) {
  WORD primary = language & 0x3FF;
  return primary == LANG_NEUTRAL || language == MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
}

// The arguments of a message, as a va_list of the caller's or an array of DWORD_PTR values.
class Inserts {
 public:
  Inserts(va_list* list, bool isArray) : list_(list), isArray_(isArray) {}

  bool Available() const { return list_ != nullptr; }

  // Argument `number` (1-based) formatted with a printf conversion of the MS runtime ("s" when none was given):
  // flags, width and precision, then a size ("h", "l", "w", "I", "I32", "I64", "ll") and the type. With a va_list
  // the arguments are taken in order, as Windows takes them.
  std::string Format(int number, const std::string& conversion) {
    size_t typeAt = conversion.find_first_not_of("-+ #0123456789.");
    std::string flags = conversion.substr(0, typeAt);
    std::string size = typeAt == std::string::npos ? "" : conversion.substr(typeAt, conversion.size() - typeAt - 1);
    char type = conversion.empty() ? 's' : conversion.back();
    bool wide = type == 'S' || type == 'C' || ((type == 's' || type == 'c') && (size == "l" || size == "w"));
    bool wide64 = size == "I64" || size == "ll" || size == "I";
    if (type == 's' || type == 'S') {
      std::string text = wide ? WideText(Next<const WCHAR*>(number)) : NarrowText(Next<const char*>(number));
      return Printed(("%" + flags + "s").c_str(), text.c_str());
    }
    if (type == 'c' || type == 'C') {
      WCHAR unit = static_cast<WCHAR>(Next<unsigned int>(number));
      std::string text = wide ? WideText(std::u16string(1, unit).c_str()) : std::string(1, char(unit));
      return Printed(("%" + flags + "s").c_str(), text.c_str());
    }
    if (type == 'p') return Printed(("%" + flags + "p").c_str(), Next<const void*>(number));
    if (wide64) return Printed(("%" + flags + "ll" + type).c_str(), Next<unsigned long long>(number));
    return Printed(("%" + flags + type).c_str(), Next<unsigned int>(number));
  }

 private:
  template <typename T>
  T Next(int number) {
    if (!isArray_) return va_arg(*list_, T);
    DWORD_PTR value = ArrayValue(number);
    T result{};
    std::memcpy(&result, &value, sizeof result < sizeof value ? sizeof result : sizeof value);
    return result;
  }

  static std::string NarrowText(const char* text) { return text ? text : "(null)"; }

  static std::string WideText(const WCHAR* text) {
    if (!text) return "(null)";
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(std::strlen(narrow.c_str()));
    return narrow;
  }

  template <typename T>
  static std::string Printed(const char* format, T value) {
    int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0) return std::string();
    std::string text(size_t(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, value);
    return text;
  }

  DWORD_PTR ArrayValue(int number) const { return reinterpret_cast<const DWORD_PTR*>(list_)[number - 1]; }

  va_list* list_;
  bool isArray_;
};

// Expands a message: %1..%99 (with an optional !printf conversion!), %0 (ends the message without a line break),
// %n, %r, %t, %b, and %% %. %! as themselves. With IGNORE_INSERTS the text stays as it is.
bool ExpandMessage(const std::string& source, bool ignoreInserts, Inserts& inserts, std::string& out) {
  if (ignoreInserts) {
    out = source;
    return true;
  }
  out.clear();
  for (size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    if (c != '%' || i + 1 >= source.size()) {
      out += c;
      continue;
    }
    char next = source[++i];
    if (next >= '1' && next <= '9') {
      int number = next - '0';
      if (i + 1 < source.size() && std::isdigit(static_cast<unsigned char>(source[i + 1]))) {
        number = number * 10 + (source[++i] - '0');
      }
      std::string conversion = "s";
      if (i + 1 < source.size() && source[i + 1] == '!') {
        size_t close = source.find('!', i + 2);
        if (close == std::string::npos) return false;
        conversion = source.substr(i + 2, close - i - 2);
        i = close;
      }
      if (!inserts.Available()) return false;
      out += inserts.Format(number, conversion);
    } else if (next == '0') {
      return true;
    } else if (next == 'n') {
      out += "\r\n";
    } else if (next == 'r') {
      out += '\r';
    } else if (next == 't') {
      out += '\t';
    } else if (next == 'b') {
      out += ' ';
    } else {
      out += next;
    }
  }
  return true;
}

DWORD Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                     DWORD nSize, va_list* Arguments) {
  if (!lpBuffer) return Fail(ERROR_INVALID_PARAMETER);
  std::string source;
  if (dwFlags & FORMAT_MESSAGE_FROM_STRING) {
    if (!lpSource) return Fail(ERROR_INVALID_PARAMETER);
    source = static_cast<const char*>(lpSource);
  } else if (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) {
    if (!IsAvailableLanguage(dwLanguageId)) return Fail(ERROR_RESOURCE_LANG_NOT_FOUND);
    const char* text = SystemMessageText(dwMessageId);
    if (!text) return Fail(ERROR_MR_MID_NOT_FOUND);
    source = std::string(text) + "\r\n";
  } else {
    // FROM_HMODULE alone: no module carries a message table here.
    PfLog("FormatMessage: modules have no message tables here (message %u)", dwMessageId);
    return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
  }

  Inserts inserts(Arguments, dwFlags & FORMAT_MESSAGE_ARGUMENT_ARRAY);
  std::string message;
  if (!ExpandMessage(source, dwFlags & FORMAT_MESSAGE_IGNORE_INSERTS, inserts, message)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }

  if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    // lpBuffer is then where the address of a LocalAlloc block goes; nSize is the least size to allocate.
    size_t size = message.size() + 1 > nSize ? message.size() + 1 : nSize;
    char* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, size));
    if (!block) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    std::memcpy(block, message.c_str(), message.size() + 1);
    *reinterpret_cast<char**>(lpBuffer) = block;
  } else {
    if (message.size() + 1 > nSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(lpBuffer, message.c_str(), message.size() + 1);
  }
  return static_cast<DWORD>(message.size());
}

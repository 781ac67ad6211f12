// resbuf chains: allocation and release with the host's allocator, copying, and acutBuildList.
#include <cstdarg>
#include <cstring>
#include <new>

#include "acutads.h"
#include "pflog.h"
#include "rbvalue.h"

namespace {

// Both bounds count as inside.
bool inRange(int code, int low, int high) { return code >= low && code <= high; }

PfRbValue groupCodeValue(int code) {
  // 1004 lies within 1000 to 1009 but holds bytes, not text, so it is singled out. Treating it as
  // String would copy it only up to a zero byte.
  if (inRange(code, 0, 9) || inRange(code, 100, 105) || inRange(code, 300, 309) || inRange(code, 410, 419) ||
      inRange(code, 430, 439) || inRange(code, 470, 479) || code == 999 || inRange(code, 1000, 1009))
    return code == 1004 ? PfRbValue::Binary : PfRbValue::String;
  if (inRange(code, 10, 37) || inRange(code, 110, 112) || inRange(code, 210, 219) || inRange(code, 1010, 1013))
    return PfRbValue::Point;
  if (inRange(code, 38, 59) || inRange(code, 113, 149) || inRange(code, 220, 239) || inRange(code, 460, 469) ||
      inRange(code, 1014, 1059))
    return PfRbValue::Real;
  if (inRange(code, 60, 79) || inRange(code, 170, 179) || inRange(code, 270, 299) || inRange(code, 370, 389) ||
      inRange(code, 400, 409) || inRange(code, 1060, 1070))
    return PfRbValue::Short;
  if (inRange(code, 90, 99) || inRange(code, 420, 429) || inRange(code, 440, 459) || code == 1071)
    return PfRbValue::Long;
  if (inRange(code, 160, 169)) return PfRbValue::Int64;
  if (inRange(code, 310, 319)) return PfRbValue::Binary;
  if (inRange(code, 320, 369) || inRange(code, 390, 399) || inRange(code, 480, 481)) return PfRbValue::Name;
  // Codes in the gaps, such as 80 to 89, have no known value kind.
  return PfRbValue::None;
}

}  // namespace

// Result types and the negative codes are settled by the switch; the rest go to the group code
// table. Release, copying and acutBuildList depend on this one answer, so a changed mapping
// changes who frees what.
PfRbValue pfRbValueOf(int restype) {
  switch (restype) {
    case RTREAL:
    case RTANG:
    case RTORINT:
      return PfRbValue::Real;
    case RTPOINT:
    case RT3DPOINT:
      return PfRbValue::Point;
    case RTSHORT:
      return PfRbValue::Short;
    case RTLONG:
      return PfRbValue::Long;
    case RTSTR:
    case RTDXF0:
      return PfRbValue::String;
    case RTENAME:
    case RTPICKS:
      return PfRbValue::Name;
    case RTLONG_PTR:
      return PfRbValue::LongPtr;
    case RTINT64:
      return PfRbValue::Int64;
    case -1:
    case -2:
      return PfRbValue::Name;
    case -4:
      return PfRbValue::String;
    default:
      break;
  }
  // Also keeps the index below inside the table's 5000 entries.
  if (restype < 0 || restype >= 5000) return PfRbValue::None;
  // Every node copied or released asks this: the group codes' kinds are worked out once.
  static const struct CodeTable {
    PfRbValue kinds[5000];
    CodeTable() {
      for (int code = 0; code < 5000; ++code) kinds[code] = groupCodeValue(code);
    }
  } table;
  return table.kinds[restype];
}

// Null comes back for null text as well as for lack of memory, so a caller that must tell them
// apart checks text first. The array form of new matches the delete[] in acutRelRb and
// acutDelString.
char* pfNewHostString(const char* text) {
  if (text == nullptr) return nullptr;
  char* copy = new (std::nothrow) char[std::strlen(text) + 1];
  if (copy != nullptr) std::strcpy(copy, text);
  return copy;
}

resbuf* acutNewRb(int rtype) {
  auto* rb = new (std::nothrow) resbuf;
  if (rb == nullptr) return nullptr;
  // Zeroing gives a null link and null pointers, so a node whose value was not set yet can be
  // passed to acutRelRb.
  std::memset(rb, 0, sizeof *rb);
  rb->restype = short(rtype);
  return rb;
}

// Frees the whole chain from rb on; null is accepted. What a node owns is judged from restype
// alone, so the type must agree with the member that was filled.
int acutRelRb(resbuf* rb) {
  while (rb != nullptr) {
    // The link is read before the node is deleted.
    resbuf* next = rb->rbnext;
    switch (pfRbValueOf(rb->restype)) {
      case PfRbValue::String:
        delete[] rb->resval.rstring;
        break;
      case PfRbValue::Binary:
        delete[] rb->resval.rbinary.buf;
        break;
      default:
        break;
    }
    delete rb;
    rb = next;
  }
  return RTNORM;
}

// newText is overwritten without being freed; acutUpdString is the call for a pointer that already
// holds a string.
int acutNewString(const char* text, char*& newText) {
  newText = nullptr;
  if (text == nullptr) return RTERROR;
  newText = pfNewHostString(text);
  return newText != nullptr ? RTNORM : RTERROR;
}

// The pointer is cleared so that a second call does nothing.
int acutDelString(char*& text) {
  delete[] text;
  text = nullptr;
  return RTNORM;
}

// The old string is freed before text is read, so text must not point into it.
int acutUpdString(const char* text, char*& newText) {
  acutDelString(newText);
  return acutNewString(text, newText);
}

resbuf* pfCopyRbNode(const resbuf* node) {
  resbuf* copy = acutNewRb(node->restype);
  if (copy == nullptr) return nullptr;
  // Copies the value bytes, pointers included. String and binary pointers must then be replaced,
  // or both nodes would free the same memory.
  copy->resval = node->resval;
  switch (pfRbValueOf(node->restype)) {
    case PfRbValue::String:
      copy->resval.rstring = nullptr;
      // A null string is copied as null and is not a failure; failure means text was there but
      // memory was not.
      if (node->resval.rstring != nullptr &&
          (copy->resval.rstring = pfNewHostString(node->resval.rstring)) == nullptr) {
        acutRelRb(copy);
        return nullptr;
      }
      break;
    case PfRbValue::Binary: {
      const short length = node->resval.rbinary.clen;
      copy->resval.rbinary.buf = nullptr;
      // Without bytes to copy the buffer stays null while clen keeps the source's value.
      if (node->resval.rbinary.buf != nullptr && length > 0) {
        copy->resval.rbinary.buf = new (std::nothrow) char[length];
        if (copy->resval.rbinary.buf == nullptr) {
          acutRelRb(copy);
          return nullptr;
        }
        std::memcpy(copy->resval.rbinary.buf, node->resval.rbinary.buf, size_t(length));
      }
      break;
    }
    default:
      break;
  }
  return copy;
}

resbuf* pfCopyRbChain(const resbuf* chain) { return pfCopyRbRange(chain, nullptr); }

// end must be null or lie on the chain after first, as the loop stops nowhere else. An empty range
// also returns null, the same answer as running out of memory.
resbuf* pfCopyRbRange(const resbuf* first, const resbuf* end) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (const resbuf* rb = first; rb != end; rb = rb->rbnext) {
    resbuf* copy = pfCopyRbNode(rb);
    if (copy == nullptr) {
      acutRelRb(head);
      return nullptr;
    }
    tail = pfAppendRb(head, tail, copy);
  }
  return head;
}

// node must not be null but may head a chain: the walk finds its last node. Passing the returned
// tail back in keeps repeated appending from walking the list again.
resbuf* pfAppendRb(resbuf*& head, resbuf* tail, resbuf* node) {
  if (tail == nullptr)
    head = node;
  else
    tail->rbnext = node;
  while (node->rbnext != nullptr) node = node->rbnext;
  return node;
}

resbuf* pfNewStringRb(int code, const char* text) {
  resbuf* rb = acutNewRb(code);
  // Null text is stored as an empty string, so a null result from the copy can mean just one thing
  // here: no memory.
  if (rb != nullptr && (rb->resval.rstring = pfNewHostString(text != nullptr ? text : "")) == nullptr) {
    acutRelRb(rb);
    return nullptr;
  }
  return rb;
}

// value is cut to a short: with 16 bits, 70000 is stored as 4464. The code is not checked in this
// or the sibling makers; a string code with a number in it would make acutRelRb free that number
// as a pointer.
resbuf* pfNewShortRb(int code, int value) {
  resbuf* rb = acutNewRb(code);
  if (rb != nullptr) rb->resval.rint = short(value);
  return rb;
}

resbuf* pfNewLongRb(int code, int32_t value) {
  resbuf* rb = acutNewRb(code);
  if (rb != nullptr) rb->resval.rlong = value;
  return rb;
}

resbuf* pfNewRealRb(int code, double value) {
  resbuf* rb = acutNewRb(code);
  if (rb != nullptr) rb->resval.rreal = value;
  return rb;
}

resbuf* pfNewPointRb(int code, double x, double y, double z) {
  resbuf* rb = acutNewRb(code);
  if (rb != nullptr) {
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    rb->resval.rpoint[2] = z;
  }
  return rb;
}

// The two numbers together form one entity name, laid out as takeArgument reads it.
resbuf* pfNewNameRb(int code, Adesk::LongPtr first, Adesk::LongPtr second) {
  resbuf* rb = acutNewRb(code);
  if (rb != nullptr) {
    rb->resval.rlname[0] = first;
    rb->resval.rlname[1] = second;
  }
  return rb;
}

namespace {

// Reads one value of the node's kind from the argument list; false for a type the list interface does not know.
bool takeArgument(resbuf* rb, va_list& args) {
  const int type = rb->restype;
  // These markers carry no value, so no argument is consumed. Reading one would shift everything
  // after it.
  switch (type) {
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
    case RTVOID:
    case RTNONE:
    case -3:
      return true;
    default:
      break;
  }
  // The kind decides how wide an argument is read, so the caller must pass exactly the matching C
  // type; nothing can check it here.
  switch (pfRbValueOf(type)) {
    case PfRbValue::Real:
      rb->resval.rreal = va_arg(args, double);
      return true;
    case PfRbValue::Point: {
      const double* pt = va_arg(args, const double*);
      rb->resval.rpoint[0] = pt[0];
      rb->resval.rpoint[1] = pt[1];
      // An RTPOINT may come from an array of two doubles, so a third is not read. The other point
      // types need three.
      rb->resval.rpoint[2] = (type == RTPOINT) ? 0.0 : pt[2];
      return true;
    }
    case PfRbValue::Short:
      // A short is promoted to int when passed through an ellipsis, so it has to be read as int.
      rb->resval.rint = short(va_arg(args, int));
      return true;
    case PfRbValue::Long:
      rb->resval.rlong = va_arg(args, int32_t);
      return true;
    case PfRbValue::String: {
      const char* text = va_arg(args, const char*);
      rb->resval.rstring = pfNewHostString(text != nullptr ? text : "");
      return rb->resval.rstring != nullptr;
    }
    case PfRbValue::Name: {
      // A name is an array of two numbers and arrives as a pointer to the first.
      const Adesk::LongPtr* name = va_arg(args, const Adesk::LongPtr*);
      rb->resval.rlname[0] = name[0];
      rb->resval.rlname[1] = name[1];
      return true;
    }
    case PfRbValue::Binary: {
      const ads_binary* chunk = va_arg(args, const ads_binary*);
      rb->resval.rbinary.clen = chunk->clen;
      // The bytes are duplicated, so the caller keeps its own buffer.
      rb->resval.rbinary.buf = chunk->clen > 0 ? new (std::nothrow) char[chunk->clen] : nullptr;
      if (chunk->clen > 0 && rb->resval.rbinary.buf == nullptr) return false;
      if (chunk->clen > 0) std::memcpy(rb->resval.rbinary.buf, chunk->buf, size_t(chunk->clen));
      return true;
    }
    case PfRbValue::LongPtr:
      rb->resval.mnLongPtr = va_arg(args, Adesk::LongPtr);
      return true;
    case PfRbValue::Int64:
      rb->resval.mnInt64 = va_arg(args, int64_t);
      return true;
    case PfRbValue::None:
      break;
  }
  return false;
}

}  // namespace

// Takes type and value pairs until a type of 0: RTLB, RTSHORT, 5, RTLE, 0 builds three nodes.
// Because 0 ends the list, a string of group code 0 must be given as RTDXF0. The caller releases
// the result with acutRelRb.
resbuf* acutBuildList(int rtype, ...) {
  va_list args;
  va_start(args, rtype);
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (int type = rtype; type != 0; type = va_arg(args, int)) {
    resbuf* rb = acutNewRb(type);
    if (rb == nullptr || !takeArgument(rb, args)) {
      if (rb != nullptr) {
        rb->restype = RTNONE;  // its value was never set; release it as a bare node
        acutRelRb(rb);
        PfLog("acutBuildList: value type %d is not known", type);
      }
      // A failure part way gives up the nodes already built, so the caller gets a full list or
      // null.
      acutRelRb(head);
      va_end(args);
      return nullptr;
    }
    tail = pfAppendRb(head, tail, rb);
  }
  va_end(args);
  return head;
}

// Local and global memory blocks. A block stays in place while it lives: a handle is the block's address, and
// locking it gives that address back (the lock count is kept, as GlobalUnlock reports it); only GlobalReAlloc of a
// moveable block may move it.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr DWORD kBlockMagic = 0x4B4C424D;  // marks a block made here

struct alignas(16) BlockHeader {
  DWORD magic;
  LONG locks;
  SIZE_T size;
};

BlockHeader* HeaderOf(HGLOBAL block) {
  if (!block) return nullptr;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  return header->magic == kBlockMagic ? header : nullptr;
}

HGLOBAL AllocateBlock(UINT flags, SIZE_T bytes) {
  void* memory = std::malloc(sizeof(BlockHeader) + (bytes ? bytes : 1));
  if (!memory) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  BlockHeader* header = new (memory) BlockHeader{kBlockMagic, 0, bytes};
  if (flags & GMEM_ZEROINIT) std::memset(header + 1, 0, bytes);
  return header + 1;
}

HGLOBAL FreeBlock(HGLOBAL block) {
  if (!block) return nullptr;
  BlockHeader* header = HeaderOf(block);
  if (!header) {
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  header->magic = 0;
  std::free(header);
  return nullptr;
}

}  // namespace

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) { return AllocateBlock(uFlags, uBytes); }

HLOCAL LocalFree(HLOCAL hMem) { return FreeBlock(hMem); }

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) { return AllocateBlock(uFlags, dwBytes); }

HGLOBAL GlobalFree(HGLOBAL hMem) { return FreeBlock(hMem); }

LPVOID GlobalLock(HGLOBAL hMem) {
  BlockHeader* header = HeaderOf(hMem);
  if (!header) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++header->locks;
  return hMem;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  BlockHeader* header = HeaderOf(hMem);
  if (!header) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (header->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  --header->locks;
  SetLastError(NO_ERROR);
  return header->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  BlockHeader* header = HeaderOf(hMem);
  if (!header) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return header->size;
}

// Grows or shrinks a block; a fixed block (no GMEM_MOVEABLE) may only shrink in place, as Windows cannot move it.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  BlockHeader* header = HeaderOf(hMem);
  if (!header) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (uFlags & GMEM_MODIFY) return hMem;
  SIZE_T old = header->size;
  if (dwBytes > old && !(uFlags & GMEM_MOVEABLE)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* memory = std::realloc(header, sizeof(BlockHeader) + (dwBytes ? dwBytes : 1));
  if (!memory) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  header = static_cast<BlockHeader*>(memory);
  header->size = dwBytes;
  if ((uFlags & GMEM_ZEROINIT) && dwBytes > old)
    std::memset(reinterpret_cast<char*>(header + 1) + old, 0, dwBytes - old);
  return header + 1;
}

HGLOBAL GlobalHandle(LPCVOID pMem) {
  HGLOBAL block = const_cast<LPVOID>(pMem);
  if (!HeaderOf(block)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return block;
}

LPVOID LocalLock(HLOCAL hMem) { return GlobalLock(hMem); }

BOOL LocalUnlock(HLOCAL hMem) { return GlobalUnlock(hMem); }

SIZE_T LocalSize(HLOCAL hMem) { return GlobalSize(hMem); }

HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags) { return GlobalReAlloc(hMem, uBytes, uFlags); }

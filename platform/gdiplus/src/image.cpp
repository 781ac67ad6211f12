// GDI+ start-up, the image class and the encoders (BMP, JPEG and PNG through stb_image_write).
#include <stb_image_write.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "imagedata.h"
#include "pflog.h"
#include "pfpath.h"
#include "pftext.h"

namespace Gdiplus {

// The identifiers GDI+ gives these formats, dimensions and encoders.
const GUID FrameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
const GUID FrameDimensionPage = {0x7462dc86, 0x6180, 0x4c7e, {0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83}};
const GUID ImageFormatBMP = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatEMF = {0xb96b3cac, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatWMF = {0xb96b3cad, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatJPEG = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatPNG = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatGIF = {0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

namespace {

// Start-ups not yet matched by a shutdown. The Graphics and Image constructors refuse to work
// while it is zero.
std::atomic<int> gStarted{0};

enum class Encoder { Bmp, Jpeg, Png };

// One row of the encoder table: the CLSID that Save looks up, the kind that Encode switches on,
// and the texts that GetImageEncoders copies out.
struct EncoderEntry {
  Encoder kind;
  CLSID clsid;
  const GUID* format;
  const char16_t* name;
  const char16_t* description;
  const char16_t* extensions;
  const char16_t* mimeType;
};

// The count and the reported buffer size are computed from this table, so a new row needs no
// change there, but its kind needs a case in Encode.
const EncoderEntry kEncoders[] = {
    {Encoder::Bmp,
     {0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
     &ImageFormatBMP,
     u"Built-in BMP Codec",
     u"BMP",
     u"*.BMP;*.DIB;*.RLE",
     u"image/bmp"},
    {Encoder::Jpeg,
     {0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
     &ImageFormatJPEG,
     u"Built-in JPEG Codec",
     u"JPEG",
     u"*.JPG;*.JPEG;*.JPE;*.JFIF",
     u"image/jpeg"},
    {Encoder::Png,
     {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
     &ImageFormatPNG,
     u"Built-in PNG Codec",
     u"PNG",
     u"*.PNG",
     u"image/png"},
};
const UINT kEncoderCount = sizeof kEncoders / sizeof kEncoders[0];
const DWORD kCodecEncoder = 0x0001, kCodecSupportBitmap = 0x0004, kCodecBuiltin = 0x00010000;

// Counts the terminating zero as well, so "BMP" takes 4 units.
size_t Units(const char16_t* text) { return std::char_traits<char16_t>::length(text) + 1; }

// Must add up exactly the texts that GetImageEncoders places, or the size told to callers would
// not match what is written. The PNG row needs 19 + 4 + 6 + 10 = 39 units.
size_t EncoderTextUnits(const EncoderEntry& entry) {
  return Units(entry.name) + Units(entry.description) + Units(entry.extensions) + Units(entry.mimeType);
}

// Copies a text into the encoder list's text area; the copy's address.
const WCHAR* Place(const char16_t* text, WCHAR*& next) {
  // Moves next past the copy and its terminator, ready for the following text. It does no bounds
  // check; GetImageEncoders compares the buffer size beforehand. The byte count relies on WCHAR
  // being as wide as char16_t.
  WCHAR* placed = next;
  size_t units = Units(text);
  std::memcpy(placed, text, units * sizeof(WCHAR));
  next += units;
  return placed;
}

// False only when the file cannot be opened. An empty file gives true and no bytes, which leaves
// the verdict to the decoder.
bool ReadWholeFile(const std::string& hostPath, std::string& bytes) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The stb writers take straight RGBA, so the premultiplied frame is converted first. They return 0
// on failure. JPEG has no alpha, so that channel is dropped there; its quality is fixed at 90.
bool Encode(Encoder kind, const std::string& hostPath, const ImageFrame& frame) {
  std::vector<unsigned char> rgba = RgbaOf(frame);
  const char* path = hostPath.c_str();
  switch (kind) {
    case Encoder::Bmp:
      return stbi_write_bmp(path, frame.width, frame.height, 4, rgba.data()) != 0;
    case Encoder::Jpeg:
      return stbi_write_jpg(path, frame.width, frame.height, 4, rgba.data(), 90) != 0;
    case Encoder::Png:
      return stbi_write_png(path, frame.width, frame.height, 4, rgba.data(), frame.width * 4) != 0;
  }
  return false;
}

}  // namespace

std::vector<unsigned char> RgbaOf(const ImageFrame& frame) {
  std::vector<unsigned char> rgba(frame.pixels.size() * 4);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    uint32_t pixel = frame.pixels[i];
    uint32_t a = pixel >> 24;
    // Undoes the premultiplication with rounding: a component of 64 under alpha 128 gives (64 *
    // 255 + 64) / 128 = 128. Alpha 0 is answered apart to avoid dividing by zero, and the cap
    // holds a component larger than its alpha at 255.
    auto straight = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
    rgba[i * 4 + 0] = (unsigned char)straight((pixel >> 16) & 0xFF);
    rgba[i * 4 + 1] = (unsigned char)straight((pixel >> 8) & 0xFF);
    rgba[i * 4 + 2] = (unsigned char)straight(pixel & 0xFF);
    rgba[i * 4 + 3] = (unsigned char)a;
  }
  return rgba;
}

bool GdiplusStarted() { return gStarted.load() > 0; }

bool HostPathOf(const WCHAR* windowsPath, std::string& hostPath) {
  if (windowsPath == nullptr) return false;
  return PfHostPath(PfWideToAnsi(windowsPath).c_str(), hostPath);
}

// The token is the new start-up count, so it is not zero on success. GdiplusShutdown ignores it:
// calls are matched by number alone, and the library counts as started until the last start-up is
// undone.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (token == nullptr || input == nullptr) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread && output == nullptr) return InvalidParameter;
  if (output != nullptr) *output = GdiplusStartupOutput();
  *token = (ULONG_PTR)(++gStarted);
  return Ok;
}

// A shutdown with the count already at zero changes nothing.
void GdiplusShutdown(ULONG_PTR) {
  if (gStarted.load() > 0) --gStarted;
}

Status GetImageEncodersSize(UINT* numEncoders, UINT* size) {
  if (numEncoders == nullptr || size == nullptr) return InvalidParameter;
  size_t bytes = kEncoderCount * sizeof(ImageCodecInfo);
  for (const EncoderEntry& entry : kEncoders) bytes += EncoderTextUnits(entry) * sizeof(WCHAR);
  *numEncoders = kEncoderCount;
  *size = (UINT)bytes;
  return Ok;
}

// The count must match exactly, while the buffer may be larger than needed. Callers are expected
// to ask GetImageEncodersSize first and allocate one block of that size.
Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
  UINT needCount = 0, needSize = 0;
  GetImageEncodersSize(&needCount, &needSize);
  if (encoders == nullptr || numEncoders != needCount || size < needSize) return GenericError;
  // The texts follow the last record in the caller's block, and the records point into it. They
  // therefore live as long as the block and must not be freed one by one.
  WCHAR* next = reinterpret_cast<WCHAR*>(encoders + kEncoderCount);
  for (UINT i = 0; i < kEncoderCount; ++i) {
    const EncoderEntry& entry = kEncoders[i];
    ImageCodecInfo& info = encoders[i];
    info = ImageCodecInfo{};
    info.Clsid = entry.clsid;
    info.FormatID = *entry.format;
    info.CodecName = Place(entry.name, next);
    info.DllName = nullptr;
    info.FormatDescription = Place(entry.description, next);
    info.FilenameExtension = Place(entry.extensions, next);
    info.MimeType = Place(entry.mimeType, next);
    info.Flags = kCodecEncoder | kCodecSupportBitmap | kCodecBuiltin;
    info.Version = 1;
  }
  return Ok;
}

// --- Image ---
Image::Image(const WCHAR* filename, BOOL) : data_(new ImageData), lastStatus_(Ok) {
  // data_ exists even when the load fails, which is why the other methods use it without a null
  // test and look for empty frames instead.
  std::string hostPath, bytes;
  if (!GdiplusStarted()) {
    lastStatus_ = GdiplusNotInitialized;
  } else if (!HostPathOf(filename, hostPath) || !ReadWholeFile(hostPath, bytes)) {
    lastStatus_ = FileNotFound;
  } else {
    lastStatus_ = DecodeImage(bytes, *data_, Frames::All);
  }
  // A failed load reports no format. NotImplemented is the exception: the decoder recognised a
  // metafile it cannot draw, and GetRawFormat can still tell which kind it was.
  if (lastStatus_ != Ok && lastStatus_ != NotImplemented) data_->format = GUID{};
}

Image::~Image() = default;

// The caller owns the result. A failed load still gives an object, so success has to be read from
// GetLastStatus and not from the pointer.
Image* Image::FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement) {
  return new Image(filename, useEmbeddedColorManagement);
}

// As GDI+ does, the status is reported once and then reset.
Status Image::GetLastStatus() const {
  Status status = lastStatus_;
  lastStatus_ = Ok;
  return status;
}

Status Image::SetStatus(Status status) const {
  if (status != Ok) lastStatus_ = status;
  return status;
}

UINT Image::GetWidth() {
  if (data_->frames.empty()) return SetStatus(InvalidParameter), 0;
  return (UINT)data_->frames[data_->active].width;
}

UINT Image::GetHeight() {
  if (data_->frames.empty()) return SetStatus(InvalidParameter), 0;
  return (UINT)data_->frames[data_->active].height;
}

// Zero stands for no image, although the stored resolution defaults to 96. Graphics::DrawImage at
// physical size relies on this to refuse such an image.
REAL Image::GetHorizontalResolution() { return data_->frames.empty() ? 0.0f : data_->dpiX; }
REAL Image::GetVerticalResolution() { return data_->frames.empty() ? 0.0f : data_->dpiY; }

Status Image::GetRawFormat(GUID* format) {
  if (format == nullptr) return SetStatus(InvalidParameter);
  *format = data_->format;
  return Ok;
}

// A loaded image has exactly one dimension, time or page, so the list below accepts a count of 1
// and nothing else.
UINT Image::GetFrameDimensionsCount() { return data_->frames.empty() ? 0 : 1; }

Status Image::GetFrameDimensionsList(GUID* dimensionIDs, UINT count) {
  if (dimensionIDs == nullptr || count != GetFrameDimensionsCount() || count == 0) return SetStatus(InvalidParameter);
  dimensionIDs[0] = data_->dimension;
  return Ok;
}

// A null, foreign or unanswerable dimension gives 0 without recording an error; SelectActiveFrame
// uses that as its own check.
UINT Image::GetFrameCount(const GUID* dimensionID) {
  if (dimensionID == nullptr || data_->frames.empty() || !SameGuid(*dimensionID, data_->dimension)) return 0;
  return (UINT)data_->frames.size();
}

// This range check keeps active a valid index, which the size getters, Save and DrawImage use
// without testing it again.
Status Image::SelectActiveFrame(const GUID* dimensionID, UINT frameIndex) {
  if (GetFrameCount(dimensionID) == 0 || frameIndex >= data_->frames.size()) return SetStatus(InvalidParameter);
  data_->active = frameIndex;
  return Ok;
}

// Writes the active frame only, even for an animation. The encoder is chosen by CLSID; the file
// name's extension plays no part.
Status Image::Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams) {
  if (clsidEncoder == nullptr) return SetStatus(InvalidParameter);
  if (encoderParams != nullptr && encoderParams->Count > 0) {
    // A quality or depth asked for and not given would be a silent difference; nothing is written.
    PfLog("GDI+: encoder parameters (quality, colour depth, ...) cannot be applied here; the image is not saved");
    return SetStatus(NotImplemented);
  }
  // With nothing decoded, a load error not yet fetched through GetLastStatus is a better answer
  // than a plain InvalidParameter.
  if (data_->frames.empty()) return SetStatus(lastStatus_ != Ok ? lastStatus_ : InvalidParameter);
  const EncoderEntry* encoder = nullptr;
  for (const EncoderEntry& entry : kEncoders) {
    if (SameGuid(entry.clsid, *clsidEncoder)) encoder = &entry;
  }
  if (encoder == nullptr) return SetStatus(FileNotFound);  // GDI+'s answer for an encoder it does not have
  std::string hostPath;
  if (!HostPathOf(filename, hostPath)) return SetStatus(InvalidParameter);
  if (!Encode(encoder->kind, hostPath, data_->frames[data_->active])) {
    PfLog("GDI+: cannot write the image file %s", PfUtf8ToGbk(hostPath).c_str());
    return SetStatus(Win32Error);
  }
  return Ok;
}

}  // namespace Gdiplus

// GDI+ of the stand-in: start-up, images decoded from BMP, PNG, JPEG and GIF files (every frame of an animated
// GIF), saved through the BMP and PNG encoders, and a graphics object that draws on a window or a device context
// with a world transform: solid fills of regions and rectangles, and images scaled into rectangles.
// Metafiles (WMF, EMF) cannot be decoded here: they load as images without content whose status says so.
#pragma once

#include <windows.h>

#include <memory>

namespace Gdiplus {

typedef float REAL;
typedef DWORD ARGB;

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20
};

enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum FlushIntention { FlushIntentionFlush = 0, FlushIntentionSync = 1 };
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };

// --- Start-up ---
typedef void (*DebugEventProc)(int level, char* message);

struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

// Every image and graphics object needs GDI+ started; before that (or after the last shutdown) they are made with
// the status GdiplusNotInitialized and do nothing.
PF_API Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
PF_API void GdiplusShutdown(ULONG_PTR token);

// --- Values ---
class PF_API Color {
 public:
  Color() : argb_(0xFF000000u) {}
  Color(BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_(MakeARGB(a, r, g, b)) {}
  explicit Color(ARGB argb) : argb_(argb) {}
  BYTE GetA() const { return (BYTE)(argb_ >> 24); }
  BYTE GetR() const { return (BYTE)(argb_ >> 16); }
  BYTE GetG() const { return (BYTE)(argb_ >> 8); }
  BYTE GetB() const { return (BYTE)argb_; }
  ARGB GetValue() const { return argb_; }
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return ((ARGB)a << 24) | ((ARGB)r << 16) | ((ARGB)g << 8) | (ARGB)b;
  }

 private:
  ARGB argb_;
};

struct Rect {
  INT X = 0, Y = 0, Width = 0, Height = 0;
  Rect() = default;
  Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};

struct PointF {
  REAL X = 0, Y = 0;
  PointF() = default;
  PointF(REAL x, REAL y) : X(x), Y(y) {}
};

struct RectF {
  REAL X = 0, Y = 0, Width = 0, Height = 0;
  RectF() = default;
  RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
};

// --- Encoders ---
struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

struct EncoderParameter {
  GUID Guid;
  ULONG NumberOfValues;
  ULONG Type;
  VOID* Value;
};

struct EncoderParameters {
  UINT Count;
  EncoderParameter Parameter[1];
};

// The installed encoders: their number and the bytes GetImageEncoders needs for the list and its texts.
PF_API Status GetImageEncodersSize(UINT* numEncoders, UINT* size);
// Fills the buffer (of the size GetImageEncodersSize answered) with the list; its texts live in the same buffer.
PF_API Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);

// The frame dimensions: the frames of an animation in time, the pages of a document.
PF_API extern const GUID FrameDimensionTime;
PF_API extern const GUID FrameDimensionPage;
// The formats an image was decoded from.
PF_API extern const GUID ImageFormatBMP;
PF_API extern const GUID ImageFormatPNG;
PF_API extern const GUID ImageFormatJPEG;
PF_API extern const GUID ImageFormatGIF;
PF_API extern const GUID ImageFormatWMF;
PF_API extern const GUID ImageFormatEMF;

// --- Images ---
struct ImageData;

class PF_API Image {
 public:
  // Decodes the file (a Windows path) at once; GetLastStatus tells whether it could be: FileNotFound,
  // UnknownImageFormat, NotImplemented for a metafile, OutOfMemory for a file the decoder rejects.
  explicit Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);

  Status GetLastStatus() const;
  // Pixels of the active frame; 0 for an image without content.
  UINT GetWidth();
  UINT GetHeight();
  // Dots per inch as the file records them; 96 where it records none.
  REAL GetHorizontalResolution();
  REAL GetVerticalResolution();
  Status GetRawFormat(GUID* format);

  UINT GetFrameDimensionsCount();
  Status GetFrameDimensionsList(GUID* dimensionIDs, UINT count);
  UINT GetFrameCount(const GUID* dimensionID);
  Status SelectActiveFrame(const GUID* dimensionID, UINT frameIndex);

  // Writes the active frame with an encoder of GetImageEncoders, with its defaults (parameters are logged and
  // left out).
  Status Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams = NULL);

  // The stand-in's own access for drawing.
  const ImageData* Data() const { return data_.get(); }

 protected:
  Status SetStatus(Status status) const;

 private:
  std::unique_ptr<ImageData> data_;
  mutable Status lastStatus_;
};

// --- Brushes and regions ---
class PF_API Brush {
 public:
  virtual ~Brush();
  Status GetLastStatus() const { return Ok; }

 protected:
  Brush() = default;
};

class PF_API SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : color_(color) {}
  ~SolidBrush() override;
  Status GetColor(Color* color) const {
    *color = color_;
    return Ok;
  }
  Status SetColor(const Color& color) {
    color_ = color;
    return Ok;
  }

 private:
  Color color_;
};

// An area in world coordinates: infinite, a rectangle, or the clip of a graphics object as seen through its
// world transform (four corners).
class PF_API Region {
 public:
  Region();
  explicit Region(const RectF& rect);
  explicit Region(const Rect& rect);
  ~Region();
  Status MakeInfinite();
  BOOL IsInfinite(const class Graphics* g) const;
  Status GetLastStatus() const { return Ok; }

 private:
  friend class Graphics;
  void SetCorners(const PointF (&corners)[4]);
  bool infinite_;
  PointF corners_[4];
};

// --- Drawing ---
struct GraphicsTarget;

class PF_API Graphics {
 public:
  // On a window's client area (through its device context) or on a device context; what is drawn reaches the
  // target at Flush and when the object is deleted.
  explicit Graphics(HWND hwnd, BOOL icm = FALSE);
  explicit Graphics(HDC hdc);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  static Graphics* FromHWND(HWND hwnd, BOOL icm = FALSE) { return new Graphics(hwnd, icm); }
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }

  Status GetLastStatus() const { return lastStatus_; }
  // Turns the world by the angle in degrees, clockwise on the screen.
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status ResetTransform();
  // The clip in world coordinates: the target's area turned back through the world transform.
  Status GetClip(Region* region) const;
  Status FillRegion(const Brush* brush, const Region* region);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillRectangle(const Brush* brush, const Rect& rect) {
    return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
  }
  // The whole active frame of the image scaled into the rectangle.
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, const Rect& rect) { return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height); }
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
  Status DrawImage(Image* image, const RectF& rect) {
    return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
  }
  Status DrawImage(Image* image, INT x, INT y);
  void Flush(FlushIntention intention = FlushIntentionFlush);

 private:
  Status SetStatus(Status status);
  void OpenTarget();
  std::unique_ptr<GraphicsTarget> target_;
  Status lastStatus_;
};

}  // namespace Gdiplus

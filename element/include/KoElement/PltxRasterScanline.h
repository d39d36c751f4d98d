#pragma once

#include <KoBase/PltxArray.h>
#include <KoElement/PltxPixelFormat.h>
#include <cstdint>

namespace PLTX
{
class PltxRasterBlock;

/// One row of raster pixels in a byte buffer: the unit in which raster data is copied into and
/// out of a raster block.
///
/// The buffer size and the width are independent: size the buffer with `SetWidthBytes` to at
/// least `GetWidthBytes` bytes before touching pixels. Every pixel access checks that the pixel
/// lies below the width and inside the buffer and otherwise gives its failure value.
class PltxRasterScanline
{
public:
    /// An empty 1-bit line of width 0.
    PltxRasterScanline();
    PltxRasterScanline(const PltxRasterScanline& other);
    PltxRasterScanline& operator=(const PltxRasterScanline& other);
    ~PltxRasterScanline();

    /// Bits per pixel of a format: 1, 4, 8, 16, 24, 32, 48 or 64; 0 for other codes.
    static int GetBitCount(PixelFormat format);

    PixelFormat GetPixelFormat() const { return pixelFormat; }
    void SetPixelFormat(PixelFormat format) { pixelFormat = format; }
    /// Width in pixels.
    int GetWidth() const { return width; }
    void SetWidth(int pixels) { width = pixels; }

    /// Bytes that `width` pixels take, rounded up to whole bytes; 0 for a negative width, an
    /// unknown format or a row of 2^31 bytes or more.
    int GetWidthBytes() const;
    /// Resizes the buffer to n bytes, new bytes 0; false and no change for a negative n or when
    /// the memory cannot be had.
    bool SetWidthBytes(int n);

    /// Raw pixel x: a bit, a nibble, a byte, a 16-bit element, three bytes first byte highest, four
    /// bytes with the last one highest, the low 32 bits of a 64-bit element, a 32-bit element, or
    /// a float or double truncated toward zero. 0 outside the line or for formats 48 and 321.
    int GetPixel(int x) const;
    /// Writes raw pixel x, keeping the low bits the format holds (formats 24 and 32 first byte
    /// highest, the fourth byte of 32 cleared). False, and nothing written, outside the line and
    /// for formats 48, 321 and unknown codes.
    bool SetPixel(int x, int value);

    /// Pixel x as a number (format 24 first byte lowest, format 32 a signed 32-bit integer);
    /// 0.0 outside the line and for format 48 and unknown codes.
    double GetValue(int x) const;
    /// Writes pixel x from a number: integer formats take the integer part's low bits (32-bit
    /// and 64-bit integers clamp to their range), float formats the value. No range check. False,
    /// and nothing written, outside the line and for format 48 and unknown codes.
    bool SetValue(int x, double value);

    /// The largest and smallest values of the row, skipping the no-value (within 1e-10), NaN and
    /// values near the largest float or double. False, outputs untouched, when no value is left,
    /// the row does not fit the buffer or the format has no numeric values (48, unknown codes).
    bool CalcuExtremum(double& maxValue, double& minValue, int noValue) const;

    /// Exchanges the first and third channel of every complete pixel of the buffer (formats 24,
    /// 32, 48 and 64); other formats are left alone.
    void SwapBlueRed();
    /// Reverses the order of the row's pixels (formats 8 and 80); the rest of the buffer and
    /// other formats are left alone, as is a row that does not fit the buffer.
    void SwapLeftRight();

protected:
    PltxArray<unsigned char> data;
    PixelFormat pixelFormat = PF_Bit1;
    int32_t width = 0;

private:
    friend class PltxRasterBlock;

    /// True when pixel x lies below the width and wholly inside the buffer.
    bool Contains(int x) const;
};

} // namespace PLTX

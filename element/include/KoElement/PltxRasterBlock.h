#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxRect2D.h>
#include <KoElement/PltxPixelFormat.h>
#include <cstdint>

namespace PLTX
{
class PltxColorset;
class PltxRasterScanline;

/// One rectangular block of raster data in memory: a byte buffer of `bufferHeight` rows of
/// `widthBytes` bytes, with its pixel format, an optional colour set, a cached minimum and
/// maximum value, and the flags and counters the engine's raster code keeps with a block.
///
/// Pixel (x, y) lies in row y, which starts at byte y * `widthBytes`; within the row it is placed
/// as `PixelFormat` says. Every access checks its coordinates, sizes and the buffer length and
/// gives its failure value (false, 0, no change) rather than touch memory outside the buffer.
class PltxRasterBlock
{
public:
    /// An empty block: format 0, no buffer, extremum cache stale, every counter 0.
    PltxRasterBlock();
    /// Copies every member; the colour set is shared, not copied.
    PltxRasterBlock(const PltxRasterBlock& other);
    PltxRasterBlock& operator=(const PltxRasterBlock& other);
    /// Releases the buffer; the colour set is left alone.
    virtual ~PltxRasterBlock();

    /// Describes the block and, when `initialize` is non-zero, fills its buffer with the format's
    /// no-value (`Init`). The colour set is not owned. Resets the reference count and the three
    /// auxiliary counters. False when the initialisation fails: sizes it refuses (see `Init`)
    /// leave the block unchanged, memory that cannot be had leaves it described but not
    /// initialised.
    bool Create(PixelFormat format,
                int blockIntA,
                int blockIntB,
                int blockIntD,
                int blockIntC,
                int bufferWidth,
                int bufferHeight,
                int validWidth,
                int validHeight,
                PltxColorset* colorset,
                unsigned char initialize,
                int widthBytes);

    /// Returns the block to the described-nothing state; with `freeData` also empties the buffer
    /// and releases its memory. `blockIntE`, `auxInt1`, `auxInt2`, the version and the reference
    /// count are kept.
    void Empty(unsigned char freeData);

    /// Sizes the buffer to `widthBytes` * `bufferHeight` bytes and fills every element with the
    /// format's no-value: -9999 for formats 16, 64, 320, 3200 and 6400, bytes 0xFF for the others.
    /// False, and nothing changed, when the sizes are unusable: a width of 0 or less, a negative
    /// height, rows too short for their pixels, a buffer of 2^31 bytes or more, a valid area
    /// outside the buffer, or memory that cannot be had.
    bool Init();
    /// As `Init`, filling every pixel with `value` where the format can hold it and with bytes
    /// 0xFF where it cannot (0 counts as "cannot" for formats 4, 8, 24 and 32); a 1-bit block
    /// gets every bit set for 1 and cleared for anything else. Formats 4, 24 and 32 write only
    /// the valid area, through `SetValue`, and leave the rest of the buffer as it was.
    bool InitGrid(int value);
    /// As `Init`, filling the buffer with `value` whatever its range: bytes for formats of 8 bits
    /// or less, else 16-bit, 32-bit (formats 24 to 321) or 64-bit elements, floats or doubles.
    /// Marks the block modified.
    bool InitImage(int value);

    /// Pixel (x, y) as a number. Format 24 reads 0xFF000000 plus its three bytes first byte
    /// highest; format 32 reads the stored colour with red and blue exchanged. 0.0 outside the
    /// buffer and for unknown formats.
    double GetValue(int x, int y) const;
    /// Writes pixel (x, y) from a number within the format's range (for format 1, 0 to 1 with
    /// values within 1e-10 of 0 clearing the bit). Always marks the block modified; false, and
    /// nothing written, outside the buffer, outside the range or for an unknown format.
    bool SetValue(int x, int y, double value);

    /// Copies pixels `blockStart`... of row `row`, up to `validWidth`, into pixels
    /// `lineStart`... of the line, as many as the line's width leaves room for. Nothing to copy
    /// is success. False for formats 48 and unknown codes, a row outside the buffer, a negative
    /// start, a valid width beyond the buffer or a copy larger than either buffer.
    bool GetScanline(int row, PltxRasterScanline& line, int lineStart, int blockStart) const;
    /// As `GetScanline`, from the line into the block; marks the block modified.
    bool SetScanline(int row, const PltxRasterScanline& line, int lineStart, int blockStart);

    /// The largest and smallest values of the valid area, skipping `noValue` (within 1e-10),
    /// NaN and values near the largest float or double. When no value is left, or the valid
    /// area is empty or outside the buffer, sets both to `noValue` and returns false.
    bool CalcuExtremum(double& maxValue, double& minValue, double noValue) const;
    /// As `CalcuExtremum` without a no-value; when no value is left returns false and leaves
    /// both outputs alone.
    bool CalcuExtremumWithNoValue(double& maxValue, double& minValue) const;
    /// The cached maximum, searched again first when the cache is stale; the cache stays stale
    /// while the search finds nothing.
    double GetMaxValue(double noValue);
    /// The cached minimum; as `GetMaxValue`.
    double GetMinValue(double noValue);

    /// Exchanges the first and third channel of every complete pixel of the buffer (formats 24,
    /// 32, 48 and 64).
    void SwapBlueRed();

    /// The buffer's first byte, or null when it is empty.
    unsigned char* GetBlockData();
    const unsigned char* GetBlockData() const;
    /// Buffer size in bytes.
    int GetByteSize() const;
    /// Resizes the buffer to n bytes, new bytes 0; false and no change for a negative n or when
    /// the memory cannot be had.
    bool SetByteSize(int n);
    /// Bytes per row.
    int GetWidthBytes() const;
    /// True when the buffer holds at least one byte.
    bool IsValid() const;
    bool IsModified() const;
    /// Sets the modified flag and, whatever the flag, marks the extremum cache stale.
    void SetModifiedFlag(unsigned char flag);
    int GetVersionID() const;
    void SetVersionID(int versionId);
    /// Reference count, only counted: the block is never deleted by it. Stops at the int range.
    void AddRefCount();
    void ReduceRefCount();
    void ResetRefCount();
    int GetRefCount() const;

protected:
    // One operation per format, which `GetPixel` and `SetPixel` choose by the block's format.
    // Each checks (x, y) against the buffer and gives 0 or false outside it; none checks the
    // block's format.
    /// Format 1: the bit; set when value is not 0.
    unsigned GetPixel1(int x, int y) const;
    bool SetPixel1(int x, int y, unsigned value);
    /// Format 4: the nibble; the low 4 bits.
    unsigned GetPixel4(int x, int y) const;
    bool SetPixel4(int x, int y, unsigned value);
    /// Format 8: the byte, 0 to 255; the low 8 bits.
    unsigned GetPixelU8(int x, int y) const;
    bool SetPixelU8(int x, int y, unsigned value);
    /// Format 80: the byte sign-extended; the low 8 bits.
    unsigned GetPixel8(int x, int y) const;
    bool SetPixel8(int x, int y, unsigned value);
    /// Formats 16 and 160: a 5-6-5 element as an opaque packed colour; written from a packed
    /// colour's top 5, 6 and 5 bits of red, green and blue.
    unsigned GetPixel16(int x, int y) const;
    bool SetPixel16(int x, int y, unsigned value);
    unsigned GetPixelU16(int x, int y) const;
    bool SetPixelU16(int x, int y, unsigned value);
    /// Format 24: three bytes first byte highest, with an opaque alpha byte on top.
    unsigned GetPixel24(int x, int y) const;
    bool SetPixel24(int x, int y, unsigned value);
    /// Format 32: the stored colour with red and blue exchanged, both ways.
    unsigned GetPixel32(int x, int y) const;
    bool SetPixel32(int x, int y, unsigned value);
    /// Formats 320 and 3200: the 32 bits as stored.
    unsigned GetPixel32UGint(int x, int y) const;
    bool SetPixel32UGint(int x, int y, unsigned value);
    /// Format 6400: the double truncated toward zero (low 32 bits); written from value read as
    /// unsigned.
    unsigned GetPixelDouble(int x, int y) const;
    bool SetPixelDouble(int x, int y, unsigned value);

    PixelFormat pixelFormat = PF_None;
    int32_t blockIntA = 0;
    int32_t blockIntB = 0;
    int32_t blockIntC = 0;
    int32_t blockIntD = 0;
    /// Pixels per row of the buffer.
    int32_t bufferWidth = 0;
    /// Rows of the buffer.
    int32_t bufferHeight = 0;
    int32_t blockIntE = 1;
    /// Bytes per row.
    int32_t widthBytes = 0;
    /// Columns that extremum searches, scan-line copies and `InitGrid` cover.
    int32_t validWidth = 0;
    /// Rows that extremum searches and `InitGrid` cover.
    int32_t validHeight = 0;
    PltxRect2D bounds;
    double minValue = 1e21;
    double maxValue = -1e21;
    unsigned char extremumStale = 1;
    /// Not owned.
    PltxColorset* colorset = nullptr;
    unsigned char initialized = 0;
    unsigned char auxByte = 0;
    int32_t auxInt1 = 0;
    int32_t auxInt2 = 0;
    int32_t auxInt3 = 0;
    PltxArray<unsigned char> data;
    unsigned char modified = 0;
    int32_t versionId = 0;
    int32_t refCount = 0;

private:
    /// Raw pixel (x, y) by format; 0 outside the buffer and for formats 64, 321 and unknown codes.
    unsigned GetPixel(int x, int y) const;
    /// Writes raw pixel (x, y) by format; always marks the block modified. False, and nothing
    /// written, outside the buffer and for formats 64, 321 and unknown codes.
    bool SetPixel(int x, int y, unsigned value);
    /// Start of the row holding pixel (x, y), sized as a pixel of `format`, when the pixel lies
    /// inside the buffer; else null.
    const unsigned char* PixelRow(int x, int y, int format) const;
    unsigned char* PixelRow(int x, int y, int format);
    /// Raw pixel (x, y) read or written as a pixel of `Format`: 0, or false and nothing written,
    /// outside the buffer.
    template <PixelFormat Format> unsigned ReadRaw(int x, int y) const;
    template <PixelFormat Format> bool WriteRaw(int x, int y, unsigned value);
    /// Pixel x of a row as a number, unchecked.
    double ValueAt(const unsigned char* row, int x) const;
    /// True when the valid area is not empty and lies inside the buffer.
    bool ValidAreaFits() const;
    /// Resizes the buffer for the current sizes after checking them; false when they are unusable.
    bool PrepareBuffer();
    /// Fills every row with copies of one element; leftover bytes of a row become 0xFF.
    void FillElements(const void* element, int elementBytes);
    /// Pixels a scan-line copy moves: -1 when the arguments are refused, 0 when there is nothing
    /// to copy.
    int64_t
    ScanlineCopyCount(int row, const PltxRasterScanline& line, int lineStart, int blockStart) const;
    /// The search shared by both extremum functions; `noValue` may be null.
    bool SearchExtremum(double& maxValue, double& minValue, const double* noValue) const;
};

} // namespace PLTX

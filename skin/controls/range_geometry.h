#pragma once
// The arithmetic of the slider, progress bar and up-down painters: how much of a bar is filled, where the
// slider's thumb circle sits, how wide its selection line is, which half of an up-down control is under the
// mouse. Portable (no Windows header), so it is tested natively.
//
// Every value here comes from a control the program does not own (a range, a position, a selection), so
// nothing assumes it is sane: an empty or reversed range fills nothing, a position outside its range is held
// to the range, and nothing ever divides by zero.

namespace skin::controls {

// How far `position` lies into low..high, between 0 and 1; 0 for an empty or reversed range.
double FillFraction(long long position, long long low, long long high);

// Pixels of a bar `length` pixels long filled at `position` of low..high (rounded down, 0..length).
int FilledLength(long long position, long long low, long long high, int length);

// The filled part of a progress bar W x H: x, y, width, height. A horizontal bar fills from the left, a
// vertical one from the bottom. Width or height is 0 when nothing is filled.
struct BarBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};
BarBox ProgressBarBox(long long position, long long low, long long high, int width, int height,
                      bool vertical);

// Where a slider's ticks are, from its window style: 3 (none) with TBS_NOTICKS, else 0 (top or left) with
// TBS_TOP, else 2 (both sides) with TBS_BOTH, else 1 (bottom or right). TBS_TOP is asked before TBS_BOTH,
// so a style with both bits has its ticks on top.
// The style bits, as the common controls' header names them: TBS_NOTICKS, TBS_TOP, TBS_BOTH.
inline constexpr unsigned long kTicksNone = 0x10, kTicksTop = 0x4, kTicksBoth = 0x8;
int SliderTickPlacement(unsigned long style);

// The slider's thumb circle: its top-left corner along the channel and across it, and its diameter.
struct ThumbCircle {
  float along = 0, across = 0, diameter = 0;
};
inline constexpr float kHoverThumbDiameter = 11.0f;
inline constexpr float kRestingThumbDiameter = 4.0f;
// `thumbStart` is the thumb rectangle's start along the channel, `barTop` the bar's start across it;
// `tickPlacement` is 0 (top/left), 1 (bottom/right), 2 (both) or 3 (none).
ThumbCircle SliderThumb(int thumbStart, float barTop, bool hovered, int tickPlacement, bool atMaximum);

// Length of the slider's selection line for a selection start..end over a channel `channelLength` pixels
// long showing the range low..high: the selection's share of the range, held to 0..channelLength. 0 for an
// empty or reversed selection or range.
int SelectionLength(long long start, long long end, long long low, long long high, int channelLength);

// The half of an up-down control under the mouse: 1 (bottom or right) once the point has passed the centre
// line, else 0 (top or left).
int UpDownHalf(int x, int y, int width, int height, bool horizontal);

}  // namespace skin::controls

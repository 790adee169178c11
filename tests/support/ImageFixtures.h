#pragma once
// Picture files for the viewer's tests, made here rather than shipped: patterns that show a
// shift or a scale, encoders for what Qt does not write (GIF), and files cut short or too
// large by their headers.

#include <QByteArray>
#include <QImage>

namespace testsupport {

// A picture whose every pixel differs from its neighbours, so a shift or a scale shows.
QImage pattern(int width, int height);
// 256 colours, the way a GIF holds them.
QImage indexedPattern(int width, int height);
// A GIF of an indexed picture with a table of 256 colours.
QByteArray gifOf(const QImage &indexed);
// The header of a 24-bit bitmap of the given size, with none of its pixels.
QByteArray bitmapHeaderOnly(qint32 width, qint32 height);
// The start of a PNG of the given size, up to its first pixel data.
QByteArray pngHeaderOnly(quint32 width, quint32 height);
// A GIF whose logical screen is the given size, around one frame of 4 x 4 pixels.
QByteArray gifWithScreen(quint16 width, quint16 height);
// A grey JPEG of the given size, every pixel mid-grey, made without a picture in memory:
// it takes two bits an 8 x 8 block (a 17000 x 17000 one is about 1 MB).
QByteArray flatGreyJpeg(quint16 width, quint16 height);
// The headers of a JPEG up to its first scan, with no picture data: colour (4:2:0) or grey,
// in one scan or progressive.
QByteArray jpegHeaderOnly(quint16 width, quint16 height, bool colour, bool progressive);
// The header of a netpbm file ("P1" .. "P6", with a comment in it), with none of its pixels.
QByteArray netpbmHeaderOnly(char kind, quint32 width, quint32 height, int largest = 255);
// The start of an XPM of the given size and number of colours, without its pixels.
QByteArray xpmHeaderOnly(quint32 width, quint32 height, int colours);
// A Windows icon of one picture: a bitmap's header (`picture` from bitmapHeaderOnly) or a PNG.
QByteArray iconOf(const QByteArray &picture);
// A Targa picture (version 2.0, with its footer) of 24-bit pixels, top row first; or its
// header and footer alone.
QByteArray targaOf(const QImage &picture);
QByteArray targaHeaderOnly(quint16 width, quint16 height);
// A grey progressive JPEG of `scans` scans that each go through every block and hold nothing
// (all coefficients zero): a DC scan, then the same AC band again and again, as libjpeg
// accepts. Small (8000 x 8000 in 10 000 scans: about 1 MB), slow to decode.
QByteArray manyScanJpeg(quint16 width, quint16 height, int scans);
// A JPEG whose orientation tag says "turn 90 degrees clockwise to show".
QByteArray withOrientation6(const QByteArray &jpeg);
// The picture in one of the formats Qt writes; a fixture that cannot be made ends the test.
QByteArray encoded(const QImage &image, const char *format);

}  // namespace testsupport

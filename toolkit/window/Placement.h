#pragma once
// Where a window's outer frame has been asked to stand, in pixels and in the twips it was
// given; knows nothing of widgets. A window manager draws its frame only once a window is
// mapped, and may pull a new window elsewhere as it maps it, so until the frame is known a
// request stays pending; then it is worked out again with the real margins and asked once
// more where the window does not stand as asked. A value set in twips reads back unchanged
// while the window still stands on the pixel it was rounded to, so stored placements
// round-trip exactly; where the platform cannot tell a window's position, the position set
// is what reads back.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <optional>

namespace toolkit {

class Placement {
 public:
  enum class Edge { Left, Top, Width, Height };

  // The window as it stands now.
  struct Frame {
    QPoint pos;            // top-left of the outer frame, screen pixels
    QSize inner;           // inside the window manager's frame (menu bar and client area)
    QMargins margins;      // the window manager's frame: measured, or the best guess yet
    int menuHeight = 0;    // the part of inner above the client area
    bool posKnown = true;  // false where the platform cannot tell (a Wayland client)
  };
  // What the window is to do to stand where it was asked: resize its inside, move its frame.
  struct Geometry {
    std::optional<QSize> inner;
    std::optional<QPoint> pos;
    bool operator==(const Geometry &) const = default;
  };

  // A window loads afresh: nothing asked, nothing remembered, margins not yet known.
  void reset();

  // Start positions: the client area's top-left corner, or the outer frame centred in an
  // area of the screen.
  void askClientAt(QPoint client);
  void askCentredIn(QRect area);

  // One edge of the outer frame in twips: as set while the window still stands there (for a
  // position, also where the platform cannot tell it), else what the frame measures.
  double twips(Edge edge, const Frame &now) const;
  // Fails as set() does for a value no window can take, whatever the window.
  static void check(Edge edge, double twips);
  // Asks for one edge in twips. Fails with 6 for a value no window coordinate can hold and
  // with 380 for a negative size or one smaller than the frame around the window.
  Geometry set(Edge edge, double twips, const Frame &now);

  // The outer frame as asked for, or as it stands where nothing is asked, in pixels.
  QRect outer(const Frame &now) const;
  // Where an outer frame can be reached: as it is while a usable piece of its title bar (its
  // top titleHeight pixels) lies in one of the areas, at least MinGripWidth wide and half the
  // title bar high; else moved the least way into the area nearest to its title bar, and cut
  // to that area's size where it is larger. No area: as it is.
  static constexpr int MinGripWidth = 64;
  static QRect reachable(const QRect &outer, int titleHeight, const QList<QRect> &areas);

  // What the pending requests come to with the margins in now.
  Geometry apply(const Frame &now) const;
  // The window manager has framed the window: the pending requests, worked out with the real
  // margins, where the window does not stand so (a wrong guess, or the window manager put it
  // elsewhere); then they are done with. Only the first call does anything.
  std::optional<Geometry> marginsKnown(const Frame &now);
  bool hasKnownMargins() const { return marginsKnown_; }

 private:
  int pixels(Edge edge, const Frame &now) const;
  bool pending() const { return outerPos_ || clientPos_ || centredIn_ || outerSize_; }

  std::optional<QPoint> outerPos_;
  std::optional<QPoint> clientPos_;
  std::optional<QRect> centredIn_;
  std::optional<QSize> outerSize_;
  bool marginsKnown_ = false;
  struct Remembered {
    double twips = 0;
    bool set = false;
  };
  std::array<Remembered, 4> remembered_{};
};

}  // namespace toolkit

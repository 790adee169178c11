#pragma once
// Where a window's outer frame has been asked to stand, in pixels and in the twips it was
// given; knows nothing of widgets. A window manager draws its frame only once a window is
// mapped, so until the frame's margins are known a request stays pending and is worked out
// again with the real margins. A value set in twips reads back unchanged while the window
// still stands on the pixel it was rounded to, so stored placements round-trip exactly.

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <array>
#include <optional>

namespace toolkit {

class Placement {
 public:
  enum class Edge { Left, Top, Width, Height };

  // The window as it stands now.
  struct Frame {
    QPoint pos;          // top-left of the outer frame, screen pixels
    QSize inner;         // inside the window manager's frame (menu bar and client area)
    QMargins margins;    // the window manager's frame: measured, or the best guess yet
    int menuHeight = 0;  // the part of inner above the client area
  };
  // What the window is to do to stand where it was asked: resize its inside, move its frame.
  struct Geometry {
    std::optional<QSize> inner;
    std::optional<QPoint> pos;
    bool operator==(const Geometry &) const = default;
  };

  // A window loads afresh: nothing asked, nothing remembered, margins not yet known.
  void reset();

  // Start positions: the client area's top-left corner, or the outer frame's.
  void askClientAt(QPoint client);
  void askOuterAt(QPoint outer);

  // One edge of the outer frame in twips: as set while the window still stands there, else
  // what the frame measures.
  double twips(Edge edge, const Frame &now) const;
  // Fails as set() does for a value no window can take, whatever the window.
  static void check(Edge edge, double twips);
  // Asks for one edge in twips. Fails with 6 for a value no window coordinate can hold and
  // with 380 for a negative size or one smaller than the frame around the window.
  Geometry set(Edge edge, double twips, const Frame &now);

  // What the pending requests come to with the margins in now; they are the margins used.
  Geometry apply(const Frame &now);
  // The window manager has told the real margins: the pending requests are worked out again
  // if the guess was wrong, then they are done with. Only the first call does anything.
  std::optional<Geometry> marginsKnown(const Frame &now);
  bool hasKnownMargins() const { return marginsKnown_; }

 private:
  int pixels(Edge edge, const Frame &now) const;
  bool pending() const { return outerPos_ || clientPos_ || outerSize_; }

  std::optional<QPoint> outerPos_;
  std::optional<QPoint> clientPos_;
  std::optional<QSize> outerSize_;
  QMargins appliedMargins_;
  bool marginsKnown_ = false;
  struct Remembered {
    double twips = 0;
    bool set = false;
  };
  std::array<Remembered, 4> remembered_{};
};

}  // namespace toolkit

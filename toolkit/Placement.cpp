#include "toolkit/Placement.h"

#include "toolkit/Failure.h"
#include "toolkit/Twips.h"

namespace toolkit {

namespace {

// The largest coordinate a window can take (QWIDGETSIZE_MAX), without pulling in the widgets.
constexpr int MaxPixels = (1 << 24) - 1;

int checkedPixels(double twips, bool size) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  if (!(twips >= -2147483647.0 && twips <= 2147483647.0))
    throw Failure(err::Overflow, QStringLiteral("value out of range"));
  const double pixels = twips / TwipsPerPixel;
  // A size is tested in twips, not pixels: -1 twip would round to 0 pixels and pass. The largest
  // value accepted is 16777215 * 15 = 251658225 twips.
  if (pixels < -MaxPixels || pixels > MaxPixels || (size && twips < 0))
    throw Failure(err::InvalidPropertyValue, QStringLiteral("invalid window geometry"));
  return twipsToPixels(twips);
}

QSize extra(const QMargins &m) { return QSize(m.left() + m.right(), m.top() + m.bottom()); }

}  // namespace

void Placement::reset() { *this = Placement(); }

void Placement::askClientAt(QPoint client) { clientPos_ = client; }

void Placement::askOuterAt(QPoint outer) { outerPos_ = outer; }

// A pending request counts before the measured frame, so setting Left and then Top keeps both
// while the window has not moved yet.
int Placement::pixels(Edge edge, const Frame &now) const {
  switch (edge) {
    case Edge::Left: return outerPos_ ? outerPos_->x() : now.pos.x();
    case Edge::Top: return outerPos_ ? outerPos_->y() : now.pos.y();
    case Edge::Width: return outerSize_ ? outerSize_->width() : now.inner.width() + extra(now.margins).width();
    case Edge::Height: return outerSize_ ? outerSize_->height() : now.inner.height() + extra(now.margins).height();
  }
  return 0;
}

void Placement::check(Edge edge, double twips) {
  checkedPixels(twips, edge == Edge::Width || edge == Edge::Height);
}

double Placement::twips(Edge edge, const Frame &now) const {
  const int measured = pixels(edge, now);
  const Remembered &given = remembered_[std::size_t(edge)];
  return given.set && twipsToPixels(given.twips) == measured ? given.twips : pixelsToTwips(measured);
}

Placement::Geometry Placement::set(Edge edge, double twips, const Frame &now) {
  const bool isSize = edge == Edge::Width || edge == Edge::Height;
  const int value = checkedPixels(twips, isSize);
  if (isSize) {
    const QSize current(pixels(Edge::Width, now), pixels(Edge::Height, now));
    const QSize frame = extra(now.margins);
    if (value < (edge == Edge::Width ? frame.width() : frame.height()))
      throw Failure(err::InvalidPropertyValue, QStringLiteral("smaller than the frame"));
    outerSize_ = edge == Edge::Width ? QSize(value, current.height()) : QSize(current.width(), value);
  } else {
    const QPoint current(pixels(Edge::Left, now), pixels(Edge::Top, now));
    outerPos_ = edge == Edge::Left ? QPoint(value, current.y()) : QPoint(current.x(), value);
    clientPos_.reset();
  }
  remembered_[std::size_t(edge)] = {twips, true};
  const Geometry geometry = apply(now);
  // With the real margins known the request is done; the frame itself now tells where it is.
  if (marginsKnown_) {
    outerSize_.reset();
    outerPos_.reset();
  }
  return geometry;
}

Placement::Geometry Placement::apply(const Frame &now) {
  const QMargins &m = now.margins;
  appliedMargins_ = m;
  Geometry geometry;
  if (outerSize_) geometry.inner = *outerSize_ - extra(m);
  if (outerPos_) geometry.pos = *outerPos_;
  if (clientPos_) geometry.pos = *clientPos_ - QPoint(m.left(), m.top() + now.menuHeight);
  return geometry;
}

std::optional<Placement::Geometry> Placement::marginsKnown(const Frame &now) {
  if (marginsKnown_) return std::nullopt;
  marginsKnown_ = true;
  std::optional<Geometry> again;
  if (now.margins != appliedMargins_ && pending()) again = apply(now);
  outerPos_.reset();
  outerSize_.reset();
  clientPos_.reset();
  return again;
}

}  // namespace toolkit

#include "toolkit/window/Placement.h"

#include "toolkit/Failure.h"
#include "toolkit/Twips.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace toolkit {

namespace {

// The largest coordinate a window can take (QWIDGETSIZE_MAX), without pulling in the widgets.
constexpr int MaxPixels = (1 << 24) - 1;

int checkedPixels(double twips, bool size) {
  if (!(twips >= -2147483647.0 && twips <= 2147483647.0))
    throw Failure(err::Overflow, QStringLiteral(u"値が範囲外です"));
  const double pixels = twips / TwipsPerPixel;
  if (pixels < -MaxPixels || pixels > MaxPixels || (size && twips < 0))
    throw Failure(err::InvalidPropertyValue, QStringLiteral(u"ウィンドウの位置または大きさが正しくありません"));
  return twipsToPixels(twips);
}

QSize extra(const QMargins &m) { return QSize(m.left() + m.right(), m.top() + m.bottom()); }

// How far apart two rectangles stand, squared; 0 where they meet.
double distanceSquared(const QRect &a, const QRect &b) {
  const double dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
  const double dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
  return dx * dx + dy * dy;
}

}  // namespace

void Placement::reset() { *this = Placement(); }

void Placement::askClientAt(QPoint client) { clientPos_ = client; }

void Placement::askCentredIn(QRect area) { centredIn_ = area; }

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
  const bool isPos = edge == Edge::Left || edge == Edge::Top;
  if (given.set && (twipsToPixels(given.twips) == measured || (isPos && !now.posKnown))) return given.twips;
  return pixelsToTwips(measured);
}

Placement::Geometry Placement::set(Edge edge, double twips, const Frame &now) {
  const bool isSize = edge == Edge::Width || edge == Edge::Height;
  const int value = checkedPixels(twips, isSize);
  if (isSize) {
    const QSize current(pixels(Edge::Width, now), pixels(Edge::Height, now));
    const QSize frame = extra(now.margins);
    if (value < (edge == Edge::Width ? frame.width() : frame.height()))
      throw Failure(err::InvalidPropertyValue, QStringLiteral(u"ウィンドウの枠より小さくはできません"));
    outerSize_ = edge == Edge::Width ? QSize(value, current.height()) : QSize(current.width(), value);
  } else {
    const QPoint current(pixels(Edge::Left, now), pixels(Edge::Top, now));
    outerPos_ = edge == Edge::Left ? QPoint(value, current.y()) : QPoint(current.x(), value);
    clientPos_.reset();
    centredIn_.reset();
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

QRect Placement::outer(const Frame &now) const {
  return QRect(pixels(Edge::Left, now), pixels(Edge::Top, now), pixels(Edge::Width, now), pixels(Edge::Height, now));
}

QRect Placement::reachable(const QRect &outer, int titleHeight, const QList<QRect> &areas) {
  const QRect title(outer.topLeft(), QSize(outer.width(), std::max(titleHeight, 1)));
  const int minHeight = std::max(1, (title.height() + 1) / 2);
  const QRect *nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const QRect &area : areas) {
    const QRect piece = title & area;
    if (piece.width() >= std::min(MinGripWidth, title.width()) && piece.height() >= minHeight) return outer;
    if (const double d = distanceSquared(title, area); d < best) {
      best = d;
      nearest = &area;
    }
  }
  if (!nearest) return outer;
  const QSize size = outer.size().boundedTo(nearest->size());
  const int left = std::clamp(outer.left(), nearest->left(), nearest->left() + nearest->width() - size.width());
  const int top = std::clamp(outer.top(), nearest->top(), nearest->top() + nearest->height() - size.height());
  return QRect(QPoint(left, top), size);
}

Placement::Geometry Placement::apply(const Frame &now) const {
  const QMargins &m = now.margins;
  Geometry geometry;
  if (outerSize_) geometry.inner = *outerSize_ - extra(m);
  if (outerPos_) geometry.pos = *outerPos_;
  if (clientPos_) geometry.pos = *clientPos_ - QPoint(m.left(), m.top() + now.menuHeight);
  if (centredIn_) {
    const QSize outer = geometry.inner.value_or(now.inner) + extra(m);
    const QSize room = centredIn_->size() - outer;
    geometry.pos = centredIn_->topLeft() + QPoint(room.width() / 2, room.height() / 2);
  }
  return geometry;
}

std::optional<Placement::Geometry> Placement::marginsKnown(const Frame &now) {
  if (marginsKnown_) return std::nullopt;
  marginsKnown_ = true;
  const Geometry wanted = apply(now);
  outerPos_.reset();
  outerSize_.reset();
  clientPos_.reset();
  centredIn_.reset();
  Geometry again;
  if (wanted.inner && *wanted.inner != now.inner) again.inner = wanted.inner;
  if (wanted.pos && now.posKnown && *wanted.pos != now.pos) again.pos = wanted.pos;
  if (!again.inner && !again.pos) return std::nullopt;
  return again;
}

}  // namespace toolkit

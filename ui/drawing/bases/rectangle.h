// A half-open rectangle of integer coordinates: Left and Top inside, Right
// and Bottom just outside, so that its width is Right - Left and two
// rectangles side by side share an edge value. The HTML engine's boxes and
// margins are written in it; QRect, whose right() is inside, meets it only
// through VersQRect and DepuisQRect.
//
//   TRect boite{0, 0, 100, 20};
//   boite.Inflate(-2, -2);               // {2, 2, 98, 18}
//   peintre.drawRect(boite.VersQRect());
//
// A plain value.
#pragma once

#include <QRect>

#include <algorithm>
#include <cstdint>

namespace orvane {

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  // No point inside: no width or no height.
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // All four values 0.
  constexpr bool IsZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
  // Each side moved outwards by dx and dy (inwards when negative).
  constexpr void Inflate(int32_t dx, int32_t dy) {
    Left -= dx;
    Right += dx;
    Top -= dy;
    Bottom += dy;
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  constexpr TRect Union(const TRect& autre) const {
    if (autre.IsEmpty()) return *this;
    if (IsEmpty()) return autre;
    return {std::min(Left, autre.Left), std::min(Top, autre.Top), std::max(Right, autre.Right),
            std::max(Bottom, autre.Bottom)};
  }
  QRect VersQRect() const { return QRect(Left, Top, Width(), Height()); }
  static TRect DepuisQRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace orvane

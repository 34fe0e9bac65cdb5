#pragma once
// The smallest and largest of a series of prices, NaN ignored: the price scale of a chart and
// the range cell of the watchlist.

#include <cstddef>
#include <limits>
#include <optional>
#include <span>

namespace market {

class Bounds {
 public:
  // A NaN fails both comparisons, so it never becomes an end.
  void add(double value) {
    if (value < low_) low_ = value;
    if (value > high_) high_ = value;
  }
  void add(std::optional<double> value) {
    if (value) add(*value);
  }
  // add(value_of(item)) for every item. A series of thousands is worked through in four
  // independent lanes: one lane is a chain of comparisons, each waiting for the one before.
  template <class T, class ValueOf>
  void add_each(std::span<const T> items, ValueOf value_of);

  bool empty() const { return low_ > high_; }
  double low() const { return low_; }
  double high() const { return high_; }

 private:
  double low_ = std::numeric_limits<double>::infinity();
  double high_ = -std::numeric_limits<double>::infinity();
};

template <class T, class ValueOf>
void Bounds::add_each(std::span<const T> items, ValueOf value_of) {
  Bounds lanes[4];
  std::size_t i = 0;
  for (; i + 4 <= items.size(); i += 4) {
    for (std::size_t k = 0; k < 4; ++k) lanes[k].add(value_of(items[i + k]));
  }
  for (; i < items.size(); ++i) add(value_of(items[i]));
  for (const Bounds& lane : lanes) {
    if (lane.empty()) continue;
    add(lane.low_);
    add(lane.high_);
  }
}

}  // namespace market

/*
 * Computes a simple moving average and a relative strength index over a price series. Each result
 * has one slot per input value, empty until enough history exists, so it lines up with the candles
 * by index. Both seed from the first window and then roll forward, which keeps the cost
 * independent of the period.
 */
#include "market/indicators.hpp"

#include <algorithm>

namespace indicators {

std::vector<std::optional<double>> sma(std::span<const double> values, std::size_t period) {
  std::vector<std::optional<double>> result(values.size());
  if (period == 0 || period > values.size()) return result;

  const auto divisor = static_cast<double>(period);
  double sum = -0.0;  // so that an all-negative-zero window averages to -0, as a fresh sum would
  for (std::size_t i = 0; i < period; ++i) sum += values[i];
  result[period - 1] = sum / divisor;
  // The difference is formed first so that equal old and new values leave the sum untouched.
  for (std::size_t i = period; i < values.size(); ++i) {
    sum += values[i] - values[i - period];
    result[i] = sum / divisor;
  }
  return result;
}

namespace {

double strength_index(double avg_gain, double avg_loss) {
  // Handles a zero loss before the division: a flat series gives 50, gains alone give 100.
  // Otherwise gains of 3 against losses of 1 give 75.
  if (avg_loss == 0) return avg_gain == 0 ? 50.0 : 100.0;
  return 100.0 - 100.0 / (1.0 + avg_gain / avg_loss);
}

}  // namespace

std::vector<std::optional<double>> rsi(std::span<const double> closes, std::size_t period) {
  std::vector<std::optional<double>> result(closes.size());
  // A period needs one close more than its length, because it averages differences between
  // neighbours.
  if (period == 0 || closes.size() <= period) return result;

  const auto p = static_cast<double>(period);
  double gain_sum = 0;
  double loss_sum = 0;
  for (std::size_t j = 1; j <= period; ++j) {
    const double d = closes[j] - closes[j - 1];
    gain_sum += std::max(d, 0.0);
    loss_sum += std::max(-d, 0.0);
  }
  double avg_gain = gain_sum / p;
  double avg_loss = loss_sum / p;
  result[period] = strength_index(avg_gain, avg_loss);

  for (std::size_t i = period + 1; i < closes.size(); ++i) {
    const double d = closes[i] - closes[i - 1];
    // The old average weighs p - 1 parts and the new change one: with period 14, an average of 1
    // and a gain of 15 give 2.
    avg_gain = (avg_gain * (p - 1) + std::max(d, 0.0)) / p;
    avg_loss = (avg_loss * (p - 1) + std::max(-d, 0.0)) / p;
    result[i] = strength_index(avg_gain, avg_loss);
  }
  return result;
}

}  // namespace indicators

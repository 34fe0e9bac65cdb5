// An alert fires once per crossing and re-arms only after the price has come back past its
// limit by the margin: each case is a sequence of quotes and the polls at which it fires.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "market/alerts.hpp"

namespace {

using market::AlertKind;

// With the default previous close of 100, the distance from 100 is the move in percent: 104 is +4
// %.
struct Poll {
  double price;
  std::optional<double> prev_close = 100.0;
};

// `polls` and `fires` run in parallel and must have the same length; an empty entry means that
// nothing fires at that poll.
struct ArmingCase {
  std::string name;
  market::Alert alert;
  std::vector<Poll> polls;
  // For each poll, the kinds that fire with it.
  std::vector<std::vector<AlertKind>> fires;
};

market::Quote quote(const Poll& poll) {
  return market::Quote{"AAPL", poll.price, poll.prev_close, std::nullopt};
}

std::vector<ArmingCase> arming_cases() {
  using K = AlertKind;
  const market::Alert above{200.0, std::nullopt, std::nullopt};
  const market::Alert below{std::nullopt, 150.0, std::nullopt};
  const market::Alert move{std::nullopt, std::nullopt, 5.0};
  // The margin for `below` is 0.5 % of 150, or 0.75: 150.7 does not re-arm, 150.76 does, and the
  // next 150 fires again. For `move` it is half a point, so the move must shrink under 4.5 %: 95.4
  // and 104.6 are still 4.6 % away, and 105.1 stays silent although the direction changed. A
  // previous close of 0 gives no percentage and so no alert.
  return {
      {"crossing up fires once while it stays above",
       above,
       {{199}, {200}, {205}, {200}, {199.5}},
       {{}, {K::Above}, {}, {}, {}}},
      // 0.5 % of 200 is 1: the price must go below 199 before it can fire again.
      {"hovering on the limit does not re-arm",
       above,
       {{201}, {199.5}, {200.1}, {199.01}, {200}},
       {{K::Above}, {}, {}, {}, {}}},
      {"back past the margin re-arms",
       above,
       {{201}, {198.9}, {199.5}, {200}},
       {{K::Above}, {}, {}, {K::Above}}},
      {"already past at the first quote fires", above, {{250}, {250}}, {{K::Above}, {}}},
      {"below fires at or under and re-arms above the margin",
       below,
       {{151}, {150}, {150.7}, {149}, {150.76}, {150}},
       {{}, {K::Below}, {}, {}, {}, {K::Below}}},
      {"a move either way fires; 0.5 points back re-arms",
       move,
       {{104}, {95}, {95.4}, {104.6}, {105.1}, {104.4}, {94}},
       {{}, {K::Move}, {}, {}, {}, {}, {K::Move}}},
      {"a move without a previous close never fires",
       move,
       {{150, std::nullopt}, {150, 0.0}},
       {{}, {}}},
      {"two limits fire independently",
       market::Alert{110.0, std::nullopt, 5.0},
       {{104}, {106}, {111}, {109.5}, {104}, {111}},
       {{}, {K::Move}, {K::Above}, {}, {}, {K::Above, K::Move}}},
  };
}

}  // namespace

TEST(AlertArming, FiresOncePerCrossingAndReArmsPastTheMargin) {
  for (const ArmingCase& c : arming_cases()) {
    // Guards the `fires[i]` lookup below against a case with lists of unequal length.
    ASSERT_EQ(c.polls.size(), c.fires.size()) << c.name;
    // The arming state lives through all the polls of one case and starts afresh for the next.
    market::AlertArming arming;
    for (std::size_t i = 0; i < c.polls.size(); ++i) {
      EXPECT_EQ(market::update_arming(arming, c.alert, quote(c.polls[i])), c.fires[i])
          << c.name << ", poll " << i << " at " << c.polls[i].price;
    }
  }
}

TEST(AlertArming, AClearedLimitDisarmsAndHoldingListsWhatIsPastNow) {
  market::AlertArming arming;
  market::Alert alert{200.0, std::nullopt, std::nullopt};
  EXPECT_THAT(market::update_arming(arming, alert, quote({201})),
              testing::ElementsAre(AlertKind::Above));
  EXPECT_TRUE(arming.any_fired());
  alert.above.reset();
  // The price is still 201, so it is the missing limit, not a retreat, that clears the fired
  // state.
  EXPECT_TRUE(market::update_arming(arming, alert, quote({201})).empty());
  EXPECT_FALSE(arming.any_fired());

  // `holding_alerts` takes no arming state and so repeats what is true now. At 201 all three hold,
  // the move being 101 %.
  const market::Alert all{200.0, 250.0, 1.0};
  EXPECT_THAT(market::holding_alerts(all, quote({201})),
              testing::ElementsAre(AlertKind::Above, AlertKind::Below, AlertKind::Move));
  // At 260 the lower limit of 250 is not met, and 1 on 259 is a move of about 0.39 %, under the 1
  // % asked.
  EXPECT_THAT(market::holding_alerts(all, quote({260, 259})),
              testing::ElementsAre(AlertKind::Above));
}

// Limits print without padding, prices with two decimals (201.344 becomes 201.34), and the actual
// move keeps its sign.
TEST(AlertArming, DescriptionsNameSymbolLimitAndWhatCrossedIt) {
  const market::Alert alert{200.0, 150.5, 5.0};
  EXPECT_EQ(market::describe_alert("AAPL", AlertKind::Above, alert, quote({201.344})),
            "AAPL above 200: 201.34");
  EXPECT_EQ(market::describe_alert("AAPL", AlertKind::Below, alert, quote({149})),
            "AAPL below 150.5: 149.00");
  EXPECT_EQ(market::describe_alert("AAPL", AlertKind::Move, alert, quote({94.69})),
            "AAPL move 5%: -5.31%");
}

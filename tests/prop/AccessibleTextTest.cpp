/*
 * Runs a table of frequencies, in hundredths of a megahertz, and names through SpokenFrequency and
 * compares the whole phrase, so wording, decimals and trimming are all pinned.
 */
#include "prop/AccessibleText.h"

#include <gtest/gtest.h>

TEST(SpokenFrequency, SaysMegahertzWithTwoDecimalsAndTheChannelName) {
  struct {
    Frequency frequency;
    const char* name;
    const char* spoken;
  } cases[] = {
      {10290, "Europa+", "102.90 megahertz, Europa+"},
      {10290, "", "102.90 megahertz"},
      {8750, "  Dance Wave \t", "87.50 megahertz, Dance Wave"},  // padding is not read
      {10805, " \r\n", "108.05 megahertz"},                      // a blank name is none
      {7601, "Rock Line", "76.01 megahertz, Rock Line"},
      {99, "", "0.99 megahertz"},
      {0, "", "0.00 megahertz"},
      {-5, "", "0.00 megahertz"},  // held within the frequencies tuning takes
      {kMaxFrequency + 1, "", "100000.00 megahertz"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpokenFrequency(c.frequency, c.name), c.spoken) << c.frequency;
  // Without a name argument the phrase ends at the unit, as with an empty name.
  EXPECT_EQ(SpokenFrequency(10650), "106.50 megahertz");
}

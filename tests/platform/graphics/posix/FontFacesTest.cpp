// How the cairo back end turns Windows face names into pango family lists.
#include <gtest/gtest.h>

#include "platform/graphics/posix/FontFaces.h"

namespace {

// A face name as Windows programs give it, and the comma-separated list it must become.
struct FaceCase {
    const char* face;
    const char* families;
};

class FaceTest : public testing::TestWithParam<FaceCase> {};

TEST_P(FaceTest, WindowsFacesFallBackToTheirGenericFamily) {
    EXPECT_EQ(detail::FamilyListFor(GetParam().face), GetParam().families);
}

// The requested face stays first, in its own spelling, and a generic family follows. Commas
// separate families in pango, so the one in "Odd,Face" becomes a space to keep it a single name.
// An empty face leaves only the generic family.
INSTANTIATE_TEST_SUITE_P(Faces, FaceTest,
                         testing::Values(FaceCase{"MS Shell Dlg 2", "MS Shell Dlg 2,Sans"},
                                         FaceCase{"ms sans serif", "ms sans serif,Sans"},
                                         FaceCase{"Courier New", "Courier New,Monospace"},
                                         FaceCase{"Times New Roman", "Times New Roman,Serif"},
                                         FaceCase{"", "Sans"}, FaceCase{"Odd,Face", "Odd Face,Sans"}));

}  // namespace

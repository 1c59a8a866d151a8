#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    // Logic must not depend on the process locale; tests that need one set it themselves.
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

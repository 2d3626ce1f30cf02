// One picture drawn by several painter threads at once, each into its own
// DC, while the picture's last reference may go on any of them.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ImagingTestSupport.h"
#include "PictureFiles.h"
#include "TempDevice.h"

namespace {

using pal::testing::Canvas;
using namespace pal::imaging::testing;

class ImagingThreads : public pal::testing::DeviceTest {};

TEST_F(ImagingThreads, PaintersShareOnePicture) {
    Ref<IImagingFactory> factory;
    ASSERT_EQ(MakeFactory(factory), S_OK);
    IImage* image = nullptr;
    {
        IStream* stream = StreamOf(pal::testing::MakePng(48, 48, pal::testing::TwoHalves(48, 0xFFFF0000, 0xFF0000FF)));
        ASSERT_EQ(factory->CreateImageFromStream(stream, &image), S_OK);
        stream->Release();
    }
    // The UI thread draws first, as it does in the program before any
    // painter starts.
    Canvas first(8, 8);
    constexpr int kThreads = 4;
    std::vector<int> good(kThreads, 0);
    std::vector<std::thread> painters;
    for (int t = 0; t < kThreads; ++t) {
        image->AddRef();
        painters.emplace_back([image, t, &good] {
            for (int round = 0; round < 10; ++round) {
                // Sizes alternate, so the kept pixels are replaced under the others.
                const int size = 16 + 8 * ((round + t) % 3);
                Canvas c(size, size, RGB(128, 128, 128));
                RECT all{0, 0, size, size};
                if (image->Draw(c.dc(), &all, nullptr) == S_OK && c.At(1, size / 2) == RGB(255, 0, 0) &&
                    c.At(size - 2, size / 2) == RGB(0, 0, 255))
                    ++good[static_cast<size_t>(t)];
            }
            image->Release();
        });
    }
    image->Release();
    for (auto& p : painters) p.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(good[static_cast<size_t>(t)], 10);
}

}  // namespace

/*
 * Estimates sharpness in four steps. It picks the grey or the colour image and samples a fixed set
 * of columns and rows into profiles, each line as its own task. It can draw those lines on a debug
 * image. It then sums Brenner terms with one BrennerRangeTask per pool thread, or with a single
 * inline one. The mean term is scaled by the frame's area relative to 640 x 480, so frames of
 * different sizes compare.
 */
#include "core-utils/FrameQuality/BrennerQualityEstimator.h"

#include <algorithm>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "core-utils/CoreUtils/ThreadPool.h"
#include "core-utils/FrameQuality/BrennerRangeTask.h"
#include "core-utils/FrameQuality/ColumnProfileTask.h"
#include "core-utils/FrameQuality/LineProfileSet.h"
#include "core-utils/FrameQuality/RowProfileTask.h"
#include "core-utils/MVToolset/ImageFrameBase.h"

namespace scandor {

namespace {

// The reference frame that the sampling steps and the area factor are normalised to.
constexpr int kReferenceWidth = 640;
constexpr int kReferenceHeight = 480;

// Runs the tasks on the pool when there is one, otherwise one by one on this thread.
void runTasks(ThreadPool* pool, const std::vector<ThreadPoolTask*>& tasks) {
    if (pool != nullptr) {
        ThreadPool::runAll(tasks);
    } else {
        for (ThreadPoolTask* task : tasks) task->run();
    }
}

} // namespace

BrennerQualityEstimator::BrennerQualityEstimator(bool useThreadPool) : useThreadPool_(useThreadPool) {}

BrennerQualityEstimator::~BrennerQualityEstimator() {}

double BrennerQualityEstimator::estimateQuality(const ImageFrameBase& frame, cv::Mat* debugImage) const {
    // Native grey is camera luma, taken to be in video range.
    const bool nativeGrey = frame.hasNativeGrayscale();
    const cv::Mat& image = nativeGrey ? frame.getGrayscaleImage() : frame.getColorImage();
    // Only native grey is read as video range; colour values from the converter count as full
    // range.
    const bool videoRange = nativeGrey;
    // A Mat that is not 2-D counts as 0 x 0, so both steps and the area become 0.
    const int64_t rows = image.dims == 2 ? image.rows : 0;
    const int64_t cols = image.dims == 2 ? image.cols : 0;

    // 16.16 steps; 64-bit so that huge frames cannot overflow.
    const int64_t rowCountStep = rows * 65536 / kReferenceHeight;
    // For example, 1280 columns gives 1280 * 65536 / 640 = 131072, a step of 2.0 pixels.
    // rowCountStep later serves the column profiles, because a column has one sample per row.
    const int64_t columnCountStep = cols * 65536 / kReferenceWidth;

    // Statics are computed once, with thread-safe initialisation, and reused by every call.
    static const std::vector<float> kColumnPositions = tangentSpacedPositions(28);
    static const std::vector<float> kRowPositions = tangentSpacedPositions(20);
    const LineProfileSet lines(kColumnPositions, kRowPositions, 0, PixelConverterPtr(new PixelConverter()));
    const size_t columnCount = lines.columnPositions.size();
    // Column profiles come first and row profiles follow, and columnCount marks the split.
    std::vector<LineProfile> profiles(columnCount + lines.rowPositions.size());

    // Creates the shared state, if needed, before the pool pointer is read.
    ThreadPool::sharedState();
    ThreadPool* pool = ThreadPool::instance();

    {
        // Reserving first keeps emplace_back from reallocating, because the tasks vector holds
        // pointers into these vectors.
        std::vector<ColumnProfileTask> columnTasks;
        std::vector<RowProfileTask> rowTasks;
        columnTasks.reserve(columnCount);
        rowTasks.reserve(lines.rowPositions.size());
        std::vector<ThreadPoolTask*> tasks;
        tasks.reserve(profiles.size());
        for (size_t i = 0; i < columnCount; ++i) {
            columnTasks.emplace_back(&image, lines.columnPositions[i], &profiles[i], lines.converter.get(),
                                     lines.halfWidth);
            tasks.push_back(&columnTasks.back());
        }
        for (size_t i = 0; i < lines.rowPositions.size(); ++i) {
            rowTasks.emplace_back(&image, lines.rowPositions[i], &profiles[columnCount + i], lines.converter.get(),
                                  lines.halfWidth);
            tasks.push_back(&rowTasks.back());
        }
        // The task vectors stay in scope until every sampling task has finished.
        runTasks(pool, tasks);
    }

    if (debugImage != nullptr) {
        try {
            for (const LineProfile& profile : profiles) {
                if (profile.points.empty()) continue;
                cv::line(*debugImage, profile.points.front(), profile.points.back(), cv::Scalar(0, 0, 255, 0), 1);
            }
        } catch (const cv::Exception&) {
            // An unusable debug image only loses the drawing.
        }
    }

    uint64_t sum = 0;
    uint64_t count = 0;
    if (pool != nullptr && useThreadPool_) {
        // Splits the profiles into n contiguous ranges, and the first range absorbs the remainder.
        // For example, 38 profiles over 4 threads gives per 9 and rem 2, so the ranges are [0,11),
        // [11,20), [20,29) and [29,38).
        const size_t n = static_cast<size_t>(std::max(pool->threadCount(), 1));
        const size_t per = profiles.size() / n;
        const size_t rem = profiles.size() - per * n;
        std::vector<BrennerRangeTask> rangeTasks;
        // Reserved so the task pointers stay valid.
        rangeTasks.reserve(n);
        std::vector<ThreadPoolTask*> tasks;
        for (size_t i = 0; i < n; ++i) {
            const size_t first = i == 0 ? 0 : per * i + rem;
            const size_t last = per * (i + 1) + rem;
            rangeTasks.emplace_back(&profiles, first, last, rowCountStep, columnCountStep, videoRange, columnCount);
            tasks.push_back(&rangeTasks.back());
        }
        ThreadPool::runAll(tasks);
        for (const BrennerRangeTask& task : rangeTasks) {
            sum += task.sum();
            count += task.count();
        }
    } else {
        BrennerRangeTask all(&profiles, 0, profiles.size(), rowCountStep, columnCountStep, videoRange, columnCount);
        all.run();
        sum = all.sum();
        count = all.count();
    }

    // A count of 0 means no term was added, so sum is 0 too and the mean is 0.
    const double mean = count != 0 ? static_cast<double>(sum) / static_cast<double>(count) : static_cast<double>(sum);
    // Area relative to 640 x 480: 1280 x 960 gives 4 and 320 x 240 gives 0.25.
    const double area = static_cast<double>(cols) * (1.0 / (kReferenceWidth * kReferenceHeight)) *
                        static_cast<double>(rows);
    // Larger frames divide the mean by their area, capped at 10, and smaller ones multiply by it,
    // so 1280 x 960 divides by 4 and 320 x 240 multiplies by 0.25.
    return area > 1.0 ? mean / std::min(area, 10.0) : mean * area;
}

} // namespace scandor

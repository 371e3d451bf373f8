// The step-by-step page: one self-contained HTML file that shows every
// augmentation of a run on the network laid out once.
#pragma once

#include "console/console.hpp"
#include "network/network.hpp"

#include <cstdint>
#include <string_view>

// Where the search tree of the search that runs next records the order in
// which it takes its vertices (see treeOrder in flow/search_state.hpp).
void startRecordingSteps();

// After each augmentation: what its search found and took, and its path.
void recordAugmentationStep();

// The page, after the last, failed search: frame 0 the network, a frame for
// each augmentation, and the last frame the minimum cut, which the page
// shows without its script too: `sourceSide` is the intree of the last
// search. `name` names the network file.
void writeStepsPage(TextOut& out, std::string_view name, const std::int32_t* sourceSide,
                    const FlowTable& flow, std::int64_t totalFlow);

// The sound device's mixing callback: one device period (1024 frames of 44.1 kHz stereo) with
// a number of playing buffers, at the device's rate and resampled from 22.05 kHz.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Mixer.h"

namespace {

void BM_MixPeriod(benchmark::State& state) {
  const auto buffers = static_cast<int>(state.range(0));
  const auto rate = static_cast<uint32_t>(state.range(1));
  auto mixer = audio::Mixer::Create({44100, 2});
  std::vector<std::unique_ptr<audio::Buffer>> list;
  for (int i = 0; i < buffers; ++i) {
    auto b = mixer->CreateBuffer(audio::PcmFormat{rate, 2, 16}, rate * 4);
    auto region = b->Lock(0, b->Size());
    for (size_t k = 0; k < region.size(); ++k) region[k] = static_cast<uint8_t>(k * 7 + i);
    b->Unlock();
    b->SetVolume(-600);
    b->Play(true);
    list.push_back(std::move(b));
  }
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    mixer->Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}

BENCHMARK(BM_MixPeriod)->Args({1, 44100})->Args({8, 44100})->Args({8, 22050});

}  // namespace

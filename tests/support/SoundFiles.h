#pragma once
// Sound files made by tests: RIFF WAVE written by hand (chunk by chunk, so a test can put them in
// any order or break them) and Ogg Vorbis encoded with libvorbisenc. Link PkgConfig::VORBISENC.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

inline void PutLe16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutLe32(std::string& s, uint32_t v) {
  PutLe16(s, v & 0xFFFF);
  PutLe16(s, v >> 16);
}

// One chunk: id, little-endian size, the bytes and a pad byte when the size is odd.
inline std::string RiffChunkBytes(const std::string& id, const std::string& body) {
  std::string s = id.substr(0, 4);
  PutLe32(s, static_cast<uint32_t>(body.size()));
  s += body;
  if (body.size() % 2 != 0) s.push_back('\0');
  return s;
}

// The sixteen bytes of a "fmt " chunk, then `extra` (a non-PCM format's size field and bytes).
inline std::string WaveFmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                               const std::string& extra = {}) {
  std::string s;
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  PutLe16(s, tag);
  PutLe16(s, channels);
  PutLe32(s, rate);
  PutLe32(s, rate * align);
  PutLe16(s, align);
  PutLe16(s, bits);
  return s + extra;
}

// "RIFF" <size> "WAVE" followed by the given chunks as they are.
inline std::string RiffWave(const std::string& chunks) {
  std::string s = "RIFF";
  PutLe32(s, static_cast<uint32_t>(4 + chunks.size()));
  return s + "WAVE" + chunks;
}

inline std::string Pcm16Bytes(const std::vector<int16_t>& samples) {
  std::string s;
  for (int16_t v : samples) PutLe16(s, static_cast<uint16_t>(v));
  return s;
}

// A plain PCM 16-bit WAVE file of interleaved samples.
inline std::string Pcm16Wave(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
  return RiffWave(RiffChunkBytes("fmt ", WaveFmtBody(1, channels, rate, 16)) +
                  RiffChunkBytes("data", Pcm16Bytes(samples)));
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// `frames` frames of a sine tone (every channel alike) of amplitude 0..1.
inline std::vector<float> SineTone(int channels, int rate, size_t frames, double hz, double amplitude) {
  std::vector<float> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    const float v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    for (int c = 0; c < channels; ++c) out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
  }
  return out;
}

inline std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  std::transform(samples.begin(), samples.end(), out.begin(), [](float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  });
  return out;
}

// Encodes interleaved float samples (-1..1) as an Ogg Vorbis file (variable bit rate).
inline bool WriteOgg(const std::string& path, int channels, int rate, const std::vector<float>& interleaved,
                     float quality = 0.4f) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 20261218);

  ogg_page og;
  auto writePage = [&] {
    std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f);
    std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &og) != 0) writePage();

  bool eos = false;
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          writePage();
          if (ogg_page_eos(&og) != 0) eos = true;
        }
      }
    }
  };
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  for (size_t pos = 0; pos < frames;) {
    const size_t n = std::min<size_t>(1024, frames - pos);
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i) {
      for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(pos + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    pos += n;
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og) != 0) writePage();

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0;
}

// A mono or stereo Ogg Vorbis sine tone.
inline bool WriteOggTone(const std::string& path, int channels, int rate, size_t frames, double hz, double amplitude) {
  return WriteOgg(path, channels, rate, SineTone(channels, rate, frames, hz, amplitude));
}

}  // namespace testsupport

/*
 * Writes float samples to disk as 16-bit WAVE or as Ogg Vorbis. Both writers open the file first,
 * return false if that fails, and read the stream's error flag once at the end instead of testing
 * each write. The WAVE path is a fixed header followed by converted samples, while the Ogg path
 * passes data from the Vorbis analyser through packets to pages.
 */
#include "Audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace assets {
namespace {

// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Low byte first whatever the host's byte order, as RIFF requires: 0x1234 is stored as 34 12.
void Put16(FILE* f, uint16_t v) {
  unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void Put32(FILE* f, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF),
                        static_cast<unsigned char>((v >> 16) & 0xFF), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

}  // namespace

bool WriteWav(const std::string& path, const Pcm& pcm) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  FILE* o = f.get();
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  std::fwrite("RIFF", 1, 4, o);
  // The RIFF size leaves out its own field and the tag before it: a 44-byte header less 8 is 36.
  Put32(o, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, o);
  Put32(o, 16);
  Put16(o, 1);  // PCM
  Put16(o, static_cast<uint16_t>(pcm.channels));
  Put32(o, static_cast<uint32_t>(pcm.rate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  Put32(o, static_cast<uint32_t>(pcm.rate * pcm.channels * 2));
  Put16(o, static_cast<uint16_t>(pcm.channels * 2));
  Put16(o, 16);
  std::fwrite("data", 1, 4, o);
  Put32(o, dataBytes);
  for (float s : pcm.samples) {
    // Clamping first keeps the result within -32767..32767, so the narrowing below cannot wrap;
    // 0.5 becomes 16384.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(o, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return std::ferror(o) == 0;
}

bool WriteOgg(const std::string& path, const Pcm& pcm, float quality) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, pcm.channels, pcm.rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "pellory make_sounds");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x50454C4C);
  ogg_packet header, comments, codebooks;
  // Vorbis needs these three packets ahead of the audio, in this order. The flush after them
  // closes the page, so audio data starts on a new one.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  auto writePage = [&]() {
    std::fwrite(page.header, 1, page.header_len, f.get());
    std::fwrite(page.body, 1, page.body_len, f.get());
  };
  while (ogg_stream_flush(&os, &page) != 0) writePage();

  const size_t frames = pcm.Frames();
  const size_t chunk = 1024;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // n reaches 0 once the samples run out: 2500 frames go in as 1024, 1024, 452, then 0. Empty
    // input starts at 0.
    size_t n = std::min(chunk, frames - pos);
    if (n == 0) {
      // A count of zero tells the encoder that the stream ends, which lets it mark the last
      // packet.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      // The encoder wants one array per channel: in stereo, frame 3 of channel 1 comes from
      // samples[7].
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < pcm.channels; ++c) buf[c][i] = pcm.samples[(pos + i) * pcm.channels + c];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // The encoder buffers input, so one write may yield no block or several.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &page) != 0) {
          writePage();
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    // Ends the loop even if no page carried the end mark.
    if (n == 0 && !eos) {
      // Everything is analysed; flush what is left.
      while (ogg_stream_flush(&os, &page) != 0) writePage();
      eos = true;
    }
  }
  // The block and analyser state depend on vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::ferror(f.get()) == 0;
}

}  // namespace assets

// The mesh font's glyphs: character code, model file (under models/font) and width in font units,
// with the character each glyph shows.
#pragma once

#include <array>

namespace assets {

// For ASCII entries code and shows are equal. Codes from 0xB1 up are the table's own assignments:
// 0xB1 shows U+3042, so a code there must not be taken for a Unicode value.
struct GlyphEntry {
  unsigned code;
  const char* file;
  double width;
  char32_t shows;
};

// Inline, as the table below is, so that several source files can include this header and share
// one definition.
inline constexpr double kMeshFontLineHeight = 3.2423;

// The entries are grouped by kind, not sorted by code: 0x7A is followed by 0x3A, and 0xB1 by 0xD3.
// A binary search over code would miss entries, so a lookup has to scan or build its own index.
// Codes are unique. The prefixes l_ and s_ keep capital and small letters apart on file systems
// that ignore case. Space has a file and a width like the rest. The array size must follow the
// list: an extra entry does not compile, while a missing one leaves a last element with a null
// file.
inline constexpr std::array<GlyphEntry, 82> kGlyphs = {{
    {0x30, "0.x", 2.6, U'0'},         {0x31, "1.x", 1.525, U'1'},       {0x32, "2.x", 2.6833, U'2'},
    {0x33, "3.x", 2.6376, U'3'},      {0x34, "4.x", 2.6625, U'4'},      {0x35, "5.x", 2.718, U'5'},
    {0x36, "6.x", 2.7611, U'6'},      {0x37, "7.x", 2.59, U'7'},        {0x38, "8.x", 2.8603, U'8'},
    {0x39, "9.x", 2.7612, U'9'},      {0x41, "l_A.x", 2.7778, U'A'},    {0x42, "l_B.x", 2.6638, U'B'},
    {0x43, "l_C.x", 2.7652, U'C'},    {0x44, "l_D.x", 2.6513, U'D'},    {0x45, "l_E.x", 2.4139, U'E'},
    {0x46, "l_F.x", 2.6056, U'F'},    {0x47, "l_G.x", 2.8778, U'G'},    {0x48, "l_H.x", 2.6444, U'H'},
    {0x49, "l_I.x", 0.477701, U'I'},  {0x4A, "l_J.x", 2.6277, U'J'},    {0x4B, "l_K.x", 2.7424, U'K'},
    {0x4C, "l_L.x", 2.5223, U'L'},    {0x4D, "l_M.x", 3.3611, U'M'},    {0x4E, "l_N.x", 2.661, U'N'},
    {0x4F, "l_O.x", 2.7777, U'O'},    {0x50, "l_P.x", 2.6778, U'P'},    {0x51, "l_Q.x", 2.7777, U'Q'},
    {0x52, "l_R.x", 2.8111, U'R'},    {0x53, "l_S.x", 2.7277, U'S'},    {0x54, "l_T.x", 2.7667, U'T'},
    {0x55, "l_U.x", 2.661, U'U'},     {0x56, "l_V.x", 2.8277, U'V'},    {0x57, "l_W.x", 3.111, U'W'},
    {0x58, "l_X.x", 2.7999, U'X'},    {0x59, "l_Y.x", 2.811, U'Y'},     {0x5A, "l_Z.x", 2.6817, U'Z'},
    {0x61, "s_a.x", 2.6, U'a'},       {0x62, "s_b.x", 2.41665, U'b'},   {0x63, "s_c.x", 2.40835, U'c'},
    {0x64, "s_d.x", 2.41665, U'd'},   {0x65, "s_e.x", 2.46667, U'e'},   {0x66, "s_f.x", 2.23335, U'f'},
    {0x67, "s_g.x", 2.94167, U'g'},   {0x68, "s_h.x", 2.28335, U'h'},   {0x69, "s_i.x", 0.45, U'i'},
    {0x6A, "s_j.x", 1.4, U'j'},       {0x6B, "s_k.x", 2.3125, U'k'},    {0x6C, "s_l.x", 0.45, U'l'},
    {0x6D, "s_m.x", 3.3375, U'm'},    {0x6E, "s_n.x", 2.2625, U'n'},    {0x6F, "s_o.x", 2.4375, U'o'},
    {0x70, "s_p.x", 2.3667, U'p'},    {0x71, "s_q.x", 2.3667, U'q'},    {0x72, "s_r.x", 1.825, U'r'},
    {0x73, "s_s.x", 2.4584, U's'},    {0x74, "s_t.x", 2.1333, U't'},    {0x75, "s_u.x", 2.2833, U'u'},
    {0x76, "s_v.x", 2.45, U'v'},      {0x77, "s_w.x", 3.1, U'w'},       {0x78, "s_x.x", 2.5, U'x'},
    {0x79, "s_y.x", 2.5111, U'y'},    {0x7A, "s_z.x", 2.411, U'z'},     {0x3A, "colon.x", 0.887501, U':'},
    {0x3B, "scolon.x", 0.889149, U';'}, {0x2C, "comma.x", 0.889149, U','}, {0x2E, "dot.x", 0.833324, U'.'},
    {0x25, "parsent.x", 3.5233, U'%'}, {0x20, "space.x", 0.45, U' '},
    {0xB1, "kana_a.x", 3.4776, U'\u3042'},     {0xD3, "kana_mo.x", 3.45, U'\u3082'},
    {0xB3, "kana_u.x", 3.3764, U'\u3046'},     {0xB6, "kan_kai.x", 3.3778, U'\u56DE'},
    {0xBF, "kana_so.x", 3.5375, U'\u305D'},    {0xCC, "kana_bu.x", 3.6027, U'\u3076'},
    {0xCE, "star.x", 3.48865, U'\u2605'},      {0xCF, "kana_mae.x", 3.5125, U'\u524D'},
    {0xC2, "kana_tsugi.x", 3.54712, U'\u6B21'}, {0xC9, "kana_no.x", 3.50586, U'\u306E'},
    {0xDA, "kana_re.x", 2.9028, U'\u30EC'},    {0xDE, "kana_be.x", 3.52221, U'\u30D9'},
    {0xD9, "kana_ru.x", 3.30977, U'\u30EB'},   {0xCD, "kana_he.x", 3.52227, U'\u3078'},
}};

}  // namespace assets

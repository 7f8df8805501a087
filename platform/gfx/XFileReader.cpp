/*
 * Turns the text form of an X file into an XModel of joined vertices, triangle indices and one
 * index range per material. ReadXText checks the 16-character header and hands the rest to Parser,
 * which pulls tokens from Lexer and collects RawMesh values with the frame transforms already
 * applied. Build runs once the whole text has parsed; it joins equal corners and splits polygons
 * into triangles. The first failure sets a flag that stops the parser's loops, and the caller gets
 * an empty model with that message. A named material must stand before the mesh that refers to it.
 */
#include "platform/gfx/XFileReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace gfx {
namespace {

enum class Tok { End, Name, Number, String, Open, Close, Separator, Other };

struct Token {
  Tok kind = Tok::End;
  // A view into the caller's text, not a copy, so it is valid only as long as that text. Strings
  // come without their quotes.
  std::string_view text;
};

// Tokens of the text form: names, numbers, strings, braces, separators (',' ';'); comments start
// with "//" or '#' and run to the end of the line. Template declarations bring '<', '>', '[', ']'
// as Other.
class Lexer {
public:
  explicit Lexer(std::string_view text) : text_(text) {}

  Token Next() {
    if (peeked_) {
      peeked_ = false;
      return peek_;
    }
    return Scan();
  }
  Token Peek() {
    if (!peeked_) {
      peek_ = Scan();
      peeked_ = true;
    }
    return peek_;
  }
  // Characters not yet scanned. CheckedCount and ReadFaces hold counts against this before they
  // reserve or loop.
  std::size_t Remaining() const { return text_.size() - pos_; }

private:
  static bool IsNameStart(char c) {
    // Bytes from 0x80 up count as letters, so names in UTF-8 or a national code page stay whole.
    // The cast is needed because char may be signed, which would make those bytes negative.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
  }
  static bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

  Token Scan() {
    for (;;) {
      while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) <= ' ') ++pos_;
      // The end is reported again on each further call, so a loop that waits for some other token
      // has to stop at End itself.
      if (pos_ >= text_.size()) return {Tok::End, {}};
      if (text_[pos_] == '#' || (text_[pos_] == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/')) {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        continue;
      }
      break;
    }
    const std::size_t start = pos_;
    const char c = text_[pos_];
    if (c == '{') return Single(Tok::Open);
    if (c == '}') return Single(Tok::Close);
    if (c == ',' || c == ';') return Single(Tok::Separator);
    if (c == '"') {
      const std::size_t end = text_.find('"', pos_ + 1);
      // An unclosed string swallows the rest of the text and comes back as Other, which a parser
      // expecting a string rejects.
      if (end == std::string_view::npos) {
        pos_ = text_.size();
        return {Tok::Other, text_.substr(start)};
      }
      pos_ = end + 1;
      return {Tok::String, text_.substr(start + 1, end - start - 1)};
    }
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
      ++pos_;
      while (pos_ < text_.size()) {
        const char d = text_[pos_];
        // A sign belongs to the number only straight after an exponent letter: "1e-5" is one
        // token, while "1-5" gives "1" and then "-5". The look back stays inside the token because
        // its first character has already been passed.
        const bool exponentSign = (d == '-' || d == '+') && (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E');
        if (!((d >= '0' && d <= '9') || d == '.' || d == 'e' || d == 'E' || exponentSign)) break;
        ++pos_;
      }
      return {Tok::Number, text_.substr(start, pos_ - start)};
    }
    if (IsNameStart(c)) {
      while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
      return {Tok::Name, text_.substr(start, pos_ - start)};
    }
    return Single(Tok::Other);
  }
  Token Single(Tok kind) {
    ++pos_;
    return {kind, text_.substr(pos_ - 1, 1)};
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool peeked_ = false;
  Token peek_;
};

// One mesh as the file gives it, before joining.
struct RawMesh {
  std::string name;
  std::vector<Vec3> positions;
  // A triangle followed by a quad gives 0, 3, 7: face f owns the corners from faceStarts[f] up to,
  // not including, faceStarts[f + 1].
  std::vector<std::uint32_t> faceStarts;  // into corners; one more entry than faces
  std::vector<std::uint32_t> corners;     // position index of each corner
  std::vector<Vec3> normals;
  std::vector<std::uint32_t> normalCorners;  // normal index of each corner, when the layout matches
  // Looked up by position index, so MeshBlock keeps them only when there is one per position.
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> faceMaterials;
  std::vector<Material> materials;
};

// A recursive descent parser with one sticky error state: after Fail the readers return zeros or
// empty values, so callers may read several items in a row and test ok_ once before they use them.
class Parser {
public:
  Parser(std::string_view text, const XLimits& limits) : lex_(text), limits_(limits) {}

  bool Parse(XModel& out) {
    while (ok_) {
      const Token t = lex_.Next();
      if (t.kind == Tok::End) break;
      if (t.kind == Tok::Separator) continue;
      if (t.kind == Tok::Open) {  // a bare reference at the top level: nothing to draw
        SkipBody(1);
        continue;
      }
      if (t.kind != Tok::Name) return Fail("unexpected text at the top level");
      // Top-level blocks start from the identity matrix at depth 0; frames pass their own matrix
      // and a greater depth down.
      TopLevel(t.text, Matrix(), 0);
    }
    if (!ok_) return false;
    if (meshes_.empty()) return Fail("no mesh in the file");
    return Build(out);
  }

  const std::string& Error() const { return error_; }

private:
  bool Fail(const std::string& why) {
    // Only the first reason is kept, since later failures are mostly consequences of it. Returning
    // false lets callers write "return Fail(...)".
    if (ok_) error_ = why;
    ok_ = false;
    return false;
  }

  // An optional name, then '{'.
  std::string OpenBlock() {
    std::string name;
    Token t = lex_.Next();
    if (t.kind == Tok::Name) {
      name = std::string(t.text);
      t = lex_.Next();
    }
    if (t.kind != Tok::Open) Fail("'{' expected");
    return name;
  }

  // Skips to the '}' that closes a block whose '{' was read (depth blocks open).
  void SkipBody(int depth) {
    while (ok_ && depth > 0) {
      const Token t = lex_.Next();
      // Without this test the loop would spin, because the lexer goes on returning End. Braces
      // inside quoted strings do not disturb the depth, as the lexer delivers a string as one
      // token.
      if (t.kind == Tok::End) {
        Fail("the file ends inside a block");
        return;
      }
      if (t.kind == Tok::Open) ++depth;
      if (t.kind == Tok::Close) --depth;
    }
  }

  // The next name in a block's body, passing over separators and nameless inner blocks. False
  // at the '}' that closes the body, and (having failed with `unexpected`) at anything else.
  bool NextName(Token* name, const char* unexpected) {
    while (ok_) {
      const Token t = lex_.Next();
      if (t.kind == Tok::Close) return false;
      if (t.kind == Tok::Separator) continue;
      if (t.kind == Tok::Open) {
        SkipBody(1);
        continue;
      }
      if (t.kind != Tok::Name) {
        Fail(unexpected);
        return false;
      }
      *name = t;
      return true;
    }
    return false;
  }

  // Handles one block whose keyword has been read, both at the top level and inside frames. Frames
  // recurse through FrameBody, one level deeper each time, so maxDepth bounds the call stack;
  // skipped blocks are walked in a loop and need no such limit.
  void TopLevel(std::string_view keyword, const Matrix& parent, int depth) {
    if (depth > limits_.maxDepth) {
      Fail("blocks nested too deep");
      return;
    }
    if (keyword == "template") {
      const Token name = lex_.Next();
      if (name.kind != Tok::Name || lex_.Next().kind != Tok::Open) {
        Fail("a template without a body");
        return;
      }
      SkipBody(1);
      return;
    }
    if (keyword == "Frame") {
      OpenBlock();
      if (ok_) FrameBody(parent, depth + 1);
      return;
    }
    if (keyword == "Mesh") {
      MeshBlock(parent, depth + 1);
      return;
    }
    if (keyword == "Material") {
      const std::string name = OpenBlock();
      if (!ok_) return;
      Material m = MaterialBody(depth + 1);
      // An unnamed material is still parsed, so that errors in it are found, but nothing could
      // refer to it and it is dropped.
      if (ok_ && !name.empty()) {
        if (namedMaterials_.size() >= limits_.maxMaterials) {
          Fail("too many materials");
          return;
        }
        // A repeated name replaces the earlier material for the meshes that follow; meshes already
        // read keep their copy. Materials inside frames share this one table.
        namedMaterials_[name] = m;
      }
      return;
    }
    // Any other block is passed over whole, including meshes nested in it.
    OpenBlock();
    SkipBody(1);
  }

  void FrameBody(const Matrix& parent, int depth) {
    Matrix local;  // identity
    bool haveLocal = false;
    Token t;
    while (NextName(&t, "unexpected text in a frame")) {
      if (t.text == "FrameTransformMatrix") {
        OpenBlock();
        float m[16];
        for (float& v : m) v = Float();
        CloseBlock();
        if (!ok_) return;
        // The file's numbers fill the matrix row by row: the 13th number, m[12], lands in
        // local.m[3][0].
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) local.m[r][c] = m[r * 4 + c];
        haveLocal = true;
        continue;
      }
      // The transform comes first in every file written by the usual tools.
      const Matrix world = haveLocal ? local * parent : parent;
      // A child's vertices are transformed as they are read, so a matrix affects only the blocks
      // after it in the frame; a child standing before it gets the parent's matrix alone.
      TopLevel(t.text, world, depth);
    }
  }

  // Stricter than SkipBody: only separators and nested blocks may stand before the '}'. A leftover
  // number therefore fails here, which catches a list longer than its declared count.
  void CloseBlock() {
    while (ok_) {
      const Token t = lex_.Next();
      if (t.kind == Tok::Close) return;
      if (t.kind == Tok::Separator) continue;
      if (t.kind == Tok::Open) {
        SkipBody(1);
        continue;
      }
      if (t.kind == Tok::End) {
        Fail("the file ends inside a block");
        return;
      }
      Fail("'}' expected");
    }
  }

  // A number, after any separators.
  Token NumberToken() {
    // Any run of separators is passed over, so "1;2;3;," and "1 2 3" read the same and the exact
    // punctuation of the format is not enforced.
    Token t = lex_.Next();
    while (t.kind == Tok::Separator) t = lex_.Next();
    if (t.kind != Tok::Number) Fail("a number expected");
    return t;
  }
  float Float() {
    const Token t = NumberToken();
    if (!ok_) return 0;
    std::string_view s = t.text;
    // std::from_chars does not accept a leading plus. It is used because it ignores the locale, so
    // '.' is the decimal point everywhere.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) {
      Fail("a bad number");
      return 0;
    }
    return static_cast<float>(v);
  }
  // Three numbers: x, y, z.
  Vec3 Vector3() {
    Vec3 v;
    v.x = Float();
    v.y = Float();
    v.z = Float();
    return v;
  }
  std::uint64_t Count() {
    const Token t = NumberToken();
    if (!ok_) return 0;
    std::uint64_t v = 0;
    const auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    // The whole token must be digits: "3.0" stops at the point and fails, and so does "-1", since
    // from_chars takes no minus for an unsigned type.
    if (r.ec != std::errc() || r.ptr != t.text.data() + t.text.size()) {
      Fail("a bad count");
      return 0;
    }
    return v;
  }
  // A count of items that each take at least two characters of text, within a limit.
  std::size_t CheckedCount(std::size_t limit, const char* what) {
    const std::uint64_t n = Count();
    // Runs before the caller reserves memory, so a huge count in a short file cannot cause a huge
    // allocation. With 100 characters left, 50 items pass and 51 fail.
    if (ok_ && (n > limit || n > lex_.Remaining() / 2)) Fail(std::string("too many ") + what);
    // Zero after a failure keeps the caller's reserve and loop from doing anything.
    return ok_ ? static_cast<std::size_t>(n) : 0;
  }

  void MeshBlock(const Matrix& world, int depth) {
    if (meshes_.size() >= limits_.maxMeshes) {
      Fail("too many meshes");
      return;
    }
    RawMesh mesh;
    mesh.name = OpenBlock();
    if (!ok_) return;
    const std::size_t nv = CheckedCount(limits_.maxVertices, "vertices");
    mesh.positions.reserve(nv);
    // Positions are moved by the frame's matrix here, so Build needs no transforms and can put all
    // meshes into one vertex list.
    for (std::size_t i = 0; i < nv && ok_; ++i) mesh.positions.push_back(TransformCoord(Vector3(), world));
    ReadFaces(mesh.faceStarts, mesh.corners, nv);
    Token t;
    while (NextName(&t, "unexpected text in a mesh")) {
      if (t.text == "MeshNormals") {
        NormalsBlock(mesh, world);
      } else if (t.text == "MeshTextureCoords") {
        OpenBlock();
        const std::size_t n = CheckedCount(limits_.maxVertices, "texture coordinates");
        mesh.uvs.reserve(n);
        for (std::size_t i = 0; i < n && ok_; ++i) {
          Vec2 uv;
          uv.x = Float();
          uv.y = Float();
          mesh.uvs.push_back(uv);
        }
        CloseBlock();
      } else if (t.text == "MeshMaterialList") {
        MaterialListBlock(mesh, depth + 1);
      } else {
        OpenBlock();
        SkipBody(1);
      }
    }
    if (!ok_) return;
    // Build indexes the coordinates with position indices, so a list of another length cannot be
    // used and the mesh goes without.
    if (mesh.uvs.size() != mesh.positions.size()) mesh.uvs.clear();
    // Reached only when the whole block parsed, so meshes_ never holds a half-read mesh.
    meshes_.push_back(std::move(mesh));
  }

  // nFaces; then per face nIndices; indices. Every index below indexCount.
  void ReadFaces(std::vector<std::uint32_t>& starts, std::vector<std::uint32_t>& corners, std::size_t indexCount) {
    // Serves both the mesh's own faces, where indexCount is the number of positions, and the faces
    // of its normals, where it is the number of normals.
    const std::size_t nf = CheckedCount(limits_.maxFaces, "faces");
    starts.reserve(nf + 1);
    // The leading 0 is there even with no faces, so the face count, size() - 1, does not wrap
    // around.
    starts.push_back(0);
    for (std::size_t f = 0; f < nf && ok_; ++f) {
      const std::uint64_t sides = Count();
      if (!ok_) return;
      // Tested before the sum below, which keeps that addition small enough not to overflow.
      if (sides > limits_.maxFaceSides) {
        Fail("a face with too many sides");
        return;
      }
      if (corners.size() + sides > limits_.maxCorners || sides > lex_.Remaining() / 2) {
        Fail("too many face indices");
        return;
      }
      for (std::uint64_t k = 0; k < sides && ok_; ++k) {
        const std::uint64_t index = Count();
        if (ok_ && index >= indexCount) Fail("a face index outside its list");
        corners.push_back(static_cast<std::uint32_t>(index));
      }
      starts.push_back(static_cast<std::uint32_t>(corners.size()));
    }
    // The total runs over the whole file and includes the normals' faces: a mesh of 12 corners
    // with matching normals adds 24.
    totalCorners_ += corners.size();
    if (ok_ && totalCorners_ > limits_.maxCorners) Fail("too many face indices");
  }

  void NormalsBlock(RawMesh& mesh, const Matrix& world) {
    OpenBlock();
    const std::size_t n = CheckedCount(limits_.maxVertices, "normals");
    mesh.normals.reserve(n);
    // The matrix may scale, so the length is brought back to 1 after the transform.
    for (std::size_t i = 0; i < n && ok_; ++i) mesh.normals.push_back(Normalize(TransformNormal(Vector3(), world)));
    std::vector<std::uint32_t> starts, corners;
    ReadFaces(starts, corners, n);
    CloseBlock();
    if (!ok_) return;
    // The normals' faces must match the mesh's, side for side; otherwise they are not used.
    if (starts == mesh.faceStarts) {
      // With equal layouts, corner c of the mesh and corner c of the normals are the same corner,
      // so one number indexes both lists.
      mesh.normalCorners = std::move(corners);
    } else if (mesh.normals.size() == mesh.positions.size()) {
      // The layouts differ but there is one normal per position, so normal i is taken to belong to
      // position i and the mesh's own indices serve.
      mesh.normalCorners = mesh.corners;
    } else {
      mesh.normals.clear();
    }
  }

  void MaterialListBlock(RawMesh& mesh, int depth) {
    OpenBlock();
    const std::size_t nm = CheckedCount(limits_.maxMaterials, "materials");
    const std::size_t ni = CheckedCount(limits_.maxFaces, "material indices");
    mesh.faceMaterials.reserve(ni);
    for (std::size_t i = 0; i < ni && ok_; ++i) {
      const std::uint64_t m = Count();
      if (ok_ && m >= nm) Fail("a material index outside the list");
      mesh.faceMaterials.push_back(static_cast<std::uint32_t>(m));
    }
    while (ok_) {
      const Token t = lex_.Next();
      if (t.kind == Tok::Close) break;
      if (t.kind == Tok::Separator) continue;
      if (t.kind == Tok::Open) {  // { name }: a reference to a top-level material
        const Token name = lex_.Next();
        if (name.kind == Tok::Name) {
          const auto it = namedMaterials_.find(std::string(name.text));
          // An unknown name gets a default material rather than being left out; leaving it out
          // would shift the entries after it and give faces the wrong material.
          mesh.materials.push_back(it != namedMaterials_.end() ? it->second : Material{});
          CloseBlock();
        } else if (name.kind != Tok::Close) {
          Fail("a material reference without a name");
        }
        continue;
      }
      if (t.kind == Tok::Name && t.text == "Material") {
        // The name of a material written inside the list is ignored and not added to
        // namedMaterials_, so no later reference can find it.
        OpenBlock();
        if (ok_) mesh.materials.push_back(MaterialBody(depth + 1));
        continue;
      }
      if (t.kind != Tok::Name) {
        Fail("unexpected text in a material list");
        return;
      }
      OpenBlock();
      SkipBody(1);
    }
    if (!ok_) return;
    // The declared count wins over the blocks found, because the face indices were checked against
    // it. With 3 declared and 1 found, two default materials are added; surplus ones are cut.
    if (mesh.materials.size() > nm) mesh.materials.resize(nm);
    while (mesh.materials.size() < nm) mesh.materials.push_back(Material{});
  }

  // Expects the '{' to have been read already, and consumes the closing '}' through NextName.
  Material MaterialBody(int depth) {
    Material m;
    if (depth > limits_.maxDepth) {
      Fail("blocks nested too deep");
      return m;
    }
    // The braces matter: an initialiser list is evaluated from left to right, so the numbers are
    // taken in file order, which function arguments would not guarantee. The file holds 11 numbers
    // here; the last component of specular and emissive is not among them and is set to 1.
    m.diffuse = {Float(), Float(), Float(), Float()};
    m.power = Float();
    m.specular = {Float(), Float(), Float(), 1};
    m.emissive = {Float(), Float(), Float(), 1};
    Token t;
    while (NextName(&t, "unexpected text in a material")) {
      OpenBlock();
      if (!ok_) return m;
      if (t.text == "TextureFilename" || t.text == "TextureFileName") {
        Token s = lex_.Next();
        while (s.kind == Tok::Separator) s = lex_.Next();
        if (s.kind != Tok::String) {
          Fail("a texture file name expected");
          return m;
        }
        m.textureFile = Unescape(s.text);
        CloseBlock();
      } else {
        SkipBody(1);
      }
    }
    return m;
  }

  // A texture name as the file writes it: "\\" stands for one backslash.
  static std::string Unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Pairs are joined from left to right and a lone backslash is kept, so three in a row become
      // two.
      if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') ++i;
      out += s[i];
    }
    return out;
  }

  static Vec3 Normalize(Vec3 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector would divide by zero, so it is returned unchanged, as is one whose length is
    // NaN or infinite.
    if (!(len > 0) || !std::isfinite(len)) return v;
    return {v.x / len, v.y / len, v.z / len};
  }

  bool Build(XModel& out) {
    out = XModel{};
    struct Key {
      Vec3 p, n;
      Vec2 uv;
      // Compares bytes, so Key must have no padding. Only bit-identical corners are joined: 0.0
      // and -0.0 stay apart, while a NaN equals itself, which a float comparison would deny.
      bool operator==(const Key& o) const { return std::memcmp(this, &o, sizeof(Key)) == 0; }
    };
    struct KeyHash {
      std::size_t operator()(const Key& k) const {
        std::size_t h = 1469598103934665603ull;
        const auto* b = reinterpret_cast<const unsigned char*>(&k);
        // Hashes the same bytes that operator== compares, so equal keys get equal hashes, as the
        // map requires.
        for (std::size_t i = 0; i < sizeof(Key); ++i) h = (h ^ b[i]) * 1099511628211ull;
        return h;
      }
    };
    for (const RawMesh& mesh : meshes_) {
      out.meshNames.push_back(mesh.name);
      const std::size_t base = out.materials.size();
      if (mesh.materials.empty()) {
        // A mesh without materials gets a default one, so that its faces, which fall to material
        // 0, still have a subset.
        out.materials.push_back(Material{});
      } else {
        for (const Material& m : mesh.materials) out.materials.push_back(m);
      }
      const std::size_t count = out.materials.size() - base;
      // One pass over the faces per material makes each material's indices contiguous. A subset is
      // added even when no face uses the material, so out.subsets[i] goes with out.materials[i]
      // across all meshes.
      for (std::size_t mat = 0; mat < count; ++mat) {
        XModel::Subset subset;
        subset.first = static_cast<std::uint32_t>(out.indices.size());
        // Starts empty for each subset, so vertices are joined only within one: a corner on the
        // border of two materials is stored twice.
        std::unordered_map<Key, std::uint32_t, KeyHash> joined;
        const std::size_t faces = mesh.faceStarts.size() - 1;
        for (std::size_t f = 0; f < faces; ++f) {
          // A list shorter than the faces repeats its last entry; no list: material 0.
          std::uint32_t fm = 0;
          if (!mesh.faceMaterials.empty()) fm = mesh.faceMaterials[std::min(f, mesh.faceMaterials.size() - 1)];
          if (fm != mat) continue;
          const std::uint32_t first = mesh.faceStarts[f], end = mesh.faceStarts[f + 1];
          if (end - first < 3) continue;  // points and lines are not drawn
          std::uint32_t corner[3];
          auto vertexOf = [&](std::uint32_t c) {
            Key k{};
            k.p = mesh.positions[mesh.corners[c]];
            if (!mesh.normalCorners.empty()) k.n = mesh.normals[mesh.normalCorners[c]];
            if (!mesh.uvs.empty()) k.uv = mesh.uvs[mesh.corners[c]];
            // The candidate index is the vertex's future place in the list. If the key is already
            // there, try_emplace leaves the stored index alone and that one is returned.
            const auto [it, added] = joined.try_emplace(k, static_cast<std::uint32_t>(out.vertices.size()));
            if (added) out.vertices.push_back({k.p, k.n, k.uv});
            return it->second;
          };
          // A polygon becomes a fan of triangles.
          for (std::uint32_t c = first + 1; c + 1 < end; ++c) {
            // A quad with corners 4 to 7 gives (4, 5, 6) and (4, 6, 7), which keeps the winding of
            // the polygon. The fan fills the outline correctly when the polygon is convex.
            corner[0] = vertexOf(first);
            corner[1] = vertexOf(c);
            corner[2] = vertexOf(c + 1);
            out.indices.insert(out.indices.end(), corner, corner + 3);
          }
          // Meshes share one vertex list, and corners that do not join can push it past the limit
          // each mesh was checked against. Testing after each face keeps the overshoot to that
          // face's corners.
          if (out.vertices.size() > limits_.maxVertices) {
            out = XModel{};
            return Fail("too many vertices");
          }
        }
        subset.count = static_cast<std::uint32_t>(out.indices.size()) - subset.first;
        out.subsets.push_back(subset);
      }
    }
    return true;
  }

  Lexer lex_;
  // A reference, so the limits must outlive the parser; ReadXText's parser is a local that ends
  // before its argument does.
  const XLimits& limits_;
  bool ok_ = true;
  std::string error_;
  std::vector<RawMesh> meshes_;
  std::unordered_map<std::string, Material> namedMaterials_;
  std::size_t totalCorners_ = 0;
};

}  // namespace

// On failure `out` is empty, whatever it held before. `error` may be null and is written only on
// failure, so on success it keeps its old content.
bool ReadXText(std::string_view text, XModel& out, std::string* error, const XLimits& limits) {
  out = XModel{};
  auto fail = [&](const std::string& why) {
    out = XModel{};
    if (error != nullptr) *error = why;
    return false;
  };
  // "xof 0303txt 0032": magic, version, format, float size.
  if (text.size() < 16 || text.substr(0, 4) != "xof ") return fail("not an X file");
  // Characters 8 to 11 name the format, so the binary and compressed forms stop here. The version
  // in 4 to 7 and the float size in 12 to 15 are not checked.
  if (text.substr(8, 4) != "txt ") return fail("not an X file in text form");
  Parser parser(text.substr(16), limits);
  if (!parser.Parse(out)) return fail(parser.Error());
  return true;
}

}  // namespace gfx

/*
 * Keeps the cloud record's defaults and moves the record between memory and a text archive. One
 * running index reaches all 43 values: Slot maps it to the scalar array or to one of the three
 * camera arrays, and the constructor, Get, Set and ReplaceNonFinite all go through that mapping.
 * Save writes a repaired copy, and Load repairs the object after reading, so a NaN or infinity
 * survives neither direction. Load depends on Save when the file cannot be opened.
 */
#include "framework/clouds/CScene03State.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <system_error>

#include "platform/os/Path.h"

namespace {

// Single-precision values widened to double, as the record holds them.
constexpr double F(float f) { return static_cast<double>(f); }
// The division is done in single precision and only then widened, so the value equals the float
// exactly; dividing as doubles would give different low digits.
constexpr double Byte(int b) { return static_cast<double>(static_cast<float>(b) / 255.0f); }

constexpr double kFogR = Byte(39), kFogG = Byte(121), kFogB = Byte(234);

// The position in this table is the index that Slot takes, so an entry inserted in the middle
// would shift the meaning of all later ones.
constexpr double kDefaults[CScene03State::kValueCount] = {
    10, 25, kFogR, kFogG, kFogB,            // 0-4 puff fog far, near, colour (main pass)
    F(-0.1f), F(0.4f), 25,                  // 5-7 step along z, emission probability, kill distance
    F(0.8f), F(0.8f), F(0.8f),              // 8-10 puff shade
    0, Byte(128), 1,                        // 11-13 sky top
    kFogR, kFogG, kFogB,                    // 14-16 sky bottom
    kFogR, kFogG, kFogB,                    // 17-19 sky horizon
    19, 21,                                 // 20-21 water fog near, far
    kFogR, kFogG, kFogB,                    // 22-24 water base colour
    F(0.1f),                                // 25 drop probability
    0, 0, 0, 0, 0, 0, 0, 0,                 // 26-33 environment pass
    0, 1, -12,                              // 34-36 eye
    0, 2, 10,                               // 37-39 look-at point
    0, 1, 0,                                // 40-42 up
};

}  // namespace

CScene03State::CScene03State() {
  for (int i = 0; i < kValueCount; ++i) *Slot(i) = kDefaults[i];
}

double CScene03State::Default(int index) {
  return index >= 0 && index < kValueCount ? kDefaults[index] : 0.0;
}

// Past the scalars, each group of three indices is one camera vector. Index 38 gives k = 4, so
// array 1, element 1: the y of at_, whose default is 2.
double* CScene03State::Slot(int index) {
  if (index < 0 || index >= kValueCount) return nullptr;
  if (index < kScalarCount) return &values_[index];
  const int k = index - kScalarCount;
  double* arrays[3] = {eye_, at_, up_};
  return &arrays[k / 3][k % 3];
}

double CScene03State::Get(int index) const {
  double* slot = const_cast<CScene03State*>(this)->Slot(index);
  return slot != nullptr ? *slot : 0.0;
}

void CScene03State::Set(int index, double value) {
  if (double* slot = Slot(index)) *slot = value;
}

void CScene03State::ReplaceNonFinite() {
  for (int i = 0; i < kValueCount; ++i) {
    double* slot = Slot(i);
    if (!std::isfinite(*slot)) *slot = kDefaults[i];
  }
}

void CScene03State::Save(const std::string& path) const {
  const std::filesystem::path native(os::ToNativePath(path));
  if (native.has_parent_path()) {
    std::error_code ignored;  // a failure shows when the file is opened
    std::filesystem::create_directories(native.parent_path(), ignored);
  }
  std::ofstream out(native, std::ios::out | std::ios::trunc);
  if (!out) throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error);
  out.imbue(std::locale::classic());
  CScene03State clean(*this);
  clean.ReplaceNonFinite();
  {
    // The inner block destroys the archive before the flush, so that whatever its destructor still
    // writes is covered by the stream check below.
    boost::archive::text_oarchive archive(out);
    archive << clean;
  }
  out.flush();
  if (!out) throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error);
}

void CScene03State::Load(const std::string& path) {
  const std::string native = os::ToNativePath(path);
  {
    std::ifstream probe(native);
    // Writes the values this object holds now, which are the defaults only if nothing has been set
    // since construction.
    if (!probe) Save(path);
  }
  std::ifstream in(native);
  if (!in) throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
  in.imbue(std::locale::classic());
  boost::archive::text_iarchive archive(in);
  archive >> *this;
  ReplaceNonFinite();
}

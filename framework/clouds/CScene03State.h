#pragma once
// The parameter record of a cloud background: 43 doubles (fog, cloud motion, sky and water
// colours, drop rate, camera), kept per scene in a Boost.Serialization text archive
// (".\others\title_3.dat"). The index of a value is also its position in the file: indices
// 0-33 one by one, then the camera's eye (34-36), look-at point (37-39) and up direction
// (40-42) as three counted arrays.
#include <boost/serialization/access.hpp>
#include <string>

class CScene03State {
public:
  static constexpr int kValueCount = 43;
  static constexpr int kScalarCount = 34;

  CScene03State();  // the defaults of every index (the camera's included)
  CScene03State(const CScene03State&) = default;
  CScene03State& operator=(const CScene03State&) = default;

  // Writes the record to `path` (a program path, created or truncated; a missing folder is
  // created). A value that is not finite is written as its default. Throws
  // boost::archive::archive_exception when the file cannot be written.
  void Save(const std::string& path) const;
  // Saves first when the file cannot be opened, then reads it. Throws
  // boost::archive::archive_exception on a file that does not match (signature, a newer
  // library version, a value that does not parse, an array count above 3); the record may
  // then hold a part of the file. A value read that is not finite becomes its default.
  void Load(const std::string& path);

  double Get(int index) const;            // 0 outside 0..42
  void Set(int index, double value);      // ignored outside 0..42
  static double Default(int index);       // 0 outside 0..42

private:
  friend class boost::serialization::access;
  template <class Archive>
  void serialize(Archive& archive, const unsigned int /*version*/) {
    for (double& v : values_) archive & v;
    archive & eye_;
    archive & at_;
    archive & up_;
  }
  double* Slot(int index);
  void ReplaceNonFinite();

  double values_[kScalarCount];
  double eye_[3];
  double at_[3];
  double up_[3];
};

// A scratch folder of its own for each test, under the system's temporary
// folder, with accented letters in its name: every call must take UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class PastaTemporaria : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device aleatorio;
    const std::u8string nome = u8"recibos de João " + Numero(aleatorio());
    raiz_ = std::filesystem::temp_directory_path() / nome;
    std::filesystem::create_directories(raiz_);
    pasta_ = Utf8(raiz_);
  }
  void TearDown() override {
    std::error_code erro;
    std::filesystem::permissions(raiz_, std::filesystem::perms::owner_all, erro);
    std::filesystem::remove_all(raiz_, erro);
  }

  // A path inside the folder, in UTF-8.
  [[nodiscard]] std::string Em(std::string_view nome) const { return pasta_ + "/" + std::string(nome); }

  static std::string Utf8(const std::filesystem::path& p) {
    const std::u8string s = p.generic_u8string();
    return {s.begin(), s.end()};
  }

  std::filesystem::path raiz_;
  std::string pasta_;  // UTF-8

 private:
  static std::u8string Numero(unsigned n) {
    const std::string s = std::to_string(n);
    return {s.begin(), s.end()};
  }
};

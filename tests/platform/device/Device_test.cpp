/*
 * Checks that a Device takes its locale from a given string or the environment and derives a
 * lower-case language code from it.
 */
#include "platform/device/Device.hpp"

#include <gtest/gtest.h>

namespace kolva {
namespace {

TEST(DeviceTest, LanguageCodeComesFromTheLocale) {
  // The "C" and "POSIX" locales name no language, so their code is empty.
  const struct {
    const char* locale;
    const char* code;
  } cases[] = {
      {"pl_PL.UTF-8", "pl"}, {"ru_RU", "ru"}, {"tr_TR.UTF-8@euro", "tr"}, {"C", ""}, {"POSIX", ""}, {"C.UTF-8", ""},
      {"pt-BR", "pt"},       {"DE_de", "de"},
  };
  for (const auto& c : cases) {
    Device device;
    device.SetLocale(c.locale);
    EXPECT_EQ(device.GetLanguageCode(), c.code) << c.locale;
  }
}

TEST(DeviceTest, DetectionReadsLcAllBeforeLang) {
  setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  setenv("LANG", "en_US.UTF-8", 1);
  Device device;
  device.DetectFromEnvironment();
  EXPECT_EQ(device.GetLocale(), "cs_CZ.UTF-8");
  unsetenv("LC_ALL");
  // Detecting again has to replace the earlier locale.
  device.DetectFromEnvironment();
  EXPECT_NE(device.GetLocale(), "cs_CZ.UTF-8");
  EXPECT_FALSE(device.GetModel().empty());
}

}  // namespace
}  // namespace kolva

#pragma once
// Advert network identifiers for one platform: the application and its banner, full-screen and
// rewarded-video units. Configuration only; adverts shown to the player go through the host.
#include <string>

#include "services/string_record_codec.hpp"

struct AdvertIds {
  std::string AdmobAppId;
  std::string AdmobBannerId;
  std::string AdmobFullId;
  std::string AdmobVideoId;
};

namespace engine {
template <>
struct FieldCodec<AdvertIds> {
  static const char* kind() {
    return "an object {\"AdmobAppId\", \"AdmobBannerId\", \"AdmobFullId\", \"AdmobVideoId\"} of strings";
  }
  static Result<void> read(const json& j, AdvertIds& out, BuildContext&) {
    AdvertIds read;
    auto r = readStringRecord(j, "AdsInfor",
                              {{"AdmobAppId", &read.AdmobAppId},
                               {"AdmobBannerId", &read.AdmobBannerId},
                               {"AdmobFullId", &read.AdmobFullId},
                               {"AdmobVideoId", &read.AdmobVideoId}});
    if (r) out = std::move(read);
    return r;
  }
  static json write(const AdvertIds& v) {
    return writeStringRecord({{"AdmobAppId", &v.AdmobAppId},
                              {"AdmobBannerId", &v.AdmobBannerId},
                              {"AdmobFullId", &v.AdmobFullId},
                              {"AdmobVideoId", &v.AdmobVideoId}});
  }
};
}  // namespace engine

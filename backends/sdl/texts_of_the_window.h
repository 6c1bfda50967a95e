// The window's own texts, as Shift-JIS bytes beside the text as it reads.
#pragma once

#include <string_view>

namespace soridora::window_texts {

inline constexpr std::string_view kPaused = "\x88\xea\x8e\x9e\x92\xe2\x8e\x7e";                       // 一時停止
inline constexpr std::string_view kRecording = "\x81\x9c\x20\x98\x5e\x89\xe6\x92\x86";                // ● 録画中
inline constexpr std::string_view kSaved = "\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x3a\x20";  // 保存しました:

}  // namespace soridora::window_texts

// The per-article and round-end rules of the reminder settings.
//
// Contract: pure functions of a `ReminderSettings` record. A keyword is found in a title
// by the GBK search of text/gbk_string.h: a match starts only at a character boundary and the ASCII
// letters of every byte (second bytes of double-byte characters included) are folded.
// `judgeArticle` applies, in order, the exclusion keywords, the key test and the store
// condition; an article it drops is not stored, counted, listed or reminded.
// Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notify/reminder_settings.h"

namespace zorvqi {

bool titleHasKeyword(std::string_view title, const std::vector<std::string>& keywords);

struct ArticleJudgement {
  bool dropped = false;
  bool key = false;  // a key article; it sets the key-article-seen flag even when dropped later
};

ArticleJudgement judgeArticle(const ReminderSettings& settings, std::string_view title);

// Whether a stored article goes to the phone channels: every one, or only a key article with
// the phone condition 2 or, when only push services are on, with "条件通知手机" = "真". Which
// channels send it is theirs to say at round end.
bool remindsByPhone(const ReminderSettings& settings, bool key);

// Whether an article gets a popup row.
bool addsPopupRow(const ReminderSettings& settings, bool key);

// Round end: the sound plays for any stored article when a computer channel is on and the
// sound switch is; the key-only choice does not restrict it.
bool roundPlaysSound(const ReminderSettings& settings);
bool roundSendsMail(const ReminderSettings& settings, bool keyArticleSeen, const std::string& mailText);

}  // namespace zorvqi

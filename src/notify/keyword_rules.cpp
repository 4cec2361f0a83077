/*
 * Applies the reminder settings per article and per round: keyword tests on the title, the store
 * condition, and the phone, popup, sound and mail switches with their conditions.
 */
#include "notify/keyword_rules.h"

#include "text/gbk_string.h"

namespace zorvqi {

bool titleHasKeyword(std::string_view title, const std::vector<std::string>& keywords) {
  for (const std::string& keyword : keywords) {
    if (gbkContains(title, keyword, Case::Ignore)) return true;
  }
  return false;
}

ArticleJudgement judgeArticle(const ReminderSettings& settings, std::string_view title) {
  ArticleJudgement judgement;
  // Exclusion comes first, so an excluded title is dropped with key false even if it also holds a
  // key keyword.
  if (titleHasKeyword(title, settings.excludeKeywords)) {
    judgement.dropped = true;
    return judgement;
  }
  // Without key-keyword text nothing is key, so store condition 1 then drops every article.
  judgement.key = !settings.keyKeywordText.empty() && titleHasKeyword(title, settings.keyKeywords);
  judgement.dropped = settings.storeCondition == 1 && !judgement.key;
  return judgement;
}

bool remindsByPhone(const ReminderSettings& settings, bool key) {
  const bool keyOnly =
      settings.phoneCondition == 2 || (settings.phoneCondition == 0 && settings.phoneKeyOnly);
  return !keyOnly || key;
}

bool addsPopupRow(const ReminderSettings& settings, bool key) {
  // Computer condition 1 gives every article a row, a higher value gives rows to key articles
  // only, and 0 gives none.
  return settings.computerCondition > 0 && settings.popup && (settings.computerCondition == 1 || key);
}

bool roundPlaysSound(const ReminderSettings& settings) {
  return settings.computerCondition > 0 && settings.sound;
}

bool roundSendsMail(const ReminderSettings& settings, bool keyArticleSeen, const std::string& mailText) {
  return settings.phoneCondition > 0 && (settings.phoneCondition == 1 || keyArticleSeen) && settings.mail &&
         !mailText.empty();
}

}  // namespace zorvqi

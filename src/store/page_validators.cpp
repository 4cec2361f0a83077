/*
 * Keeps a plan's ETag and Last-Modified in table `pagevalidators` beside planForm, a 64-bit FNV-1a
 * digest of the page-deciding fields written as 16 hex digits. readPageValidators returns them
 * only while the plan still digests the same as when writePageValidators stored them.
 */
#include "store/page_validators.h"

#include <cstdint>
#include <string_view>

#include "store/database.h"
#include "store/plan.h"
#include "text/number.h"

namespace zorvqi {
namespace {

// FNV-1a over length-prefixed parts, so no two different field lists give the same input.
class FormDigest {
 public:
  FormDigest& add(std::string_view part) {
    // Length, then ":", then the bytes: "ab","c" mixes "2:ab1:c" and "a","bc" mixes "1:a2:bc", so
    // moving bytes between parts changes the input.
    mix(decimalText(static_cast<std::int64_t>(part.size())));
    mix(":");
    mix(part);
    return *this;
  }
  FormDigest& add(std::int64_t number) { return add(decimalText(number)); }
  std::string text() const {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(16, '0');
    std::uint64_t rest = hash_;
    // Writes one nibble per digit from the end, so leading zeros are kept.
    for (std::size_t i = hex.size(); i-- > 0; rest >>= 4) hex[i] = kDigits[rest & 0xF];
    return hex;
  }

 private:
  void mix(std::string_view bytes) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= kPrime;
    }
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

// Every stored field that decides what a run reads from the page; not the worker's own
// fields (last id, last title), which runs change.
std::string planForm(const Plan& plan) {
  FormDigest digest;
  // The order is fixed and flags enter as 1 or 0; changing the field list changes every digest, so
  // each stored row stops matching once.
  digest.add(plan.url).add(plan.post ? 1 : 0).add(plan.postData).add(plan.cookie).add(plan.headers);
  digest.add(plan.gbk ? 1 : 0)
      .add(plan.gzip ? 1 : 0)
      .add(plan.startMarker)
      .add(plan.endMarker)
      .add(plan.rule);
  digest.add(plan.urlTemplate).add(plan.infoTemplate).add(plan.titleField).add(plan.idField);
  digest.add(plan.detectMode).add(plan.decodeMode).add(plan.options.cookieJar ? 1 : 0);
  digest.add(plan.options.render ? 1 : 0);
  return digest.text();
}

Status ensurePageValidatorsTable(Database& database) {
  return database.runStatement(
      "CREATE TABLE IF NOT EXISTS pagevalidators (planid INTEGER PRIMARY KEY, etag TEXT, lastmodified TEXT, "
      "planform TEXT)");
}

PageValidators readPageValidators(Database& database, const Plan& plan, Status* status) {
  const TextTable rows = database.queryTable(
      "SELECT etag, lastmodified, planform FROM pagevalidators WHERE planid=?", {std::int64_t{plan.id}});
  if (status) *status = rows.ok ? Status::success() : Status::failure(rows.error);
  // A failed query, no row or a short row all give empty validators, so the caller fetches the
  // page whole.
  if (!rows.ok || rows.rows.empty() || rows.rows.front().size() < 3) return {};
  const auto& row = rows.rows.front();
  if (row[2] != planForm(plan)) return {};
  return PageValidators{row[0], row[1]};
}

Status writePageValidators(Database& database, const Plan& plan, const PageValidators& validators) {
  if (Status made = ensurePageValidatorsTable(database); !made) return made;
  const std::int64_t id = plan.id;
  // Empty validators delete the row instead of storing blanks, so a later read finds none.
  if (validators.empty()) return database.runStatement("DELETE FROM pagevalidators WHERE planid=?", {id});
  return database.runStatement(
      "INSERT OR REPLACE INTO pagevalidators (planid, etag, lastmodified, planform) VALUES (?,?,?,?)",
      {id, validators.etag, validators.lastModified, planForm(plan)});
}

}  // namespace zorvqi

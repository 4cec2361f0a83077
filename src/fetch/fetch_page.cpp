/*
 * Thin entries over the reported fetch: fetchPage keeps only the report's text, and usablePageText
 * empties one body's page text when its start marker is missing.
 */
#include "fetch/fetch_page.h"

#include "fetch/fetch_report.h"
#include "fetch/page_text_steps.h"

namespace zorvqi {

std::string usablePageText(std::string_view body, const PageRequest& request) {
  PageText page = pageTextOf(body, request);
  return page.startMarkerMissing ? std::string() : std::move(page.text);
}

std::string fetchPage(const PageRequest& request, const FetchLimits& limits) {
  return fetchPageWithReport(request, limits).text;
}

}  // namespace zorvqi

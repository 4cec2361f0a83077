/*
 * Copies a plan's stored fields one to one into a new PageRequest and turns its three boolean
 * options into 1/0 switches; the caller adds validators and cookie jar use.
 */
#include "monitor/plan_request.h"

namespace zorvqi {

PageRequest planRequest(const Plan& plan, const std::vector<std::string>& trustedHosts) {
  PageRequest request;
  request.url = plan.url;
  request.postSwitch = plan.post ? 1 : 0;
  request.postData = plan.postData;
  request.cookie = plan.cookie;
  request.headerText = plan.headers;
  request.gbkSwitch = plan.gbk ? 1 : 0;
  request.gzipSwitch = plan.gzip ? 1 : 0;
  request.startMarker = plan.startMarker;
  request.endMarker = plan.endMarker;
  request.trustedHosts = trustedHosts;
  return request;
}

}  // namespace zorvqi

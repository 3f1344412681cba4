#pragma once
// The user's LibreOffice (headless) as "Word.Application" for a benchmark run, in the
// run's private machine folder: started once, its start reported as the counter
// "office start s", and ended with the run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench_environment.h"
#include "common/automation.h"
#include "platform/automation/automation_office.h"
#include "platform/automation/office.h"

namespace orv::bench {

class OfficeEnvironment {
public:
    OfficeEnvironment() : connection_(headless(ole::officeConnection())) {
        office::OfficeBackend& backend = *orvenda_office_backend(office::kOfficeInterface);
        runtime_ = std::make_unique<ole::OfficeComRuntime>(backend, connection_);
        ole::installComRuntime(runtime_.get());
        const auto start = std::chrono::steady_clock::now();
        ole::ConnectWord();  // starts the office
        started_ = std::chrono::steady_clock::now() - start;
        office_ = backend.attach(connection_);
    }
    ~OfficeEnvironment() {
        ole::installComRuntime(nullptr);
        if (office_)
            office_->terminate();
    }
    OfficeEnvironment(const OfficeEnvironment&) = delete;
    OfficeEnvironment& operator=(const OfficeEnvironment&) = delete;

    void reportStart(benchmark::State& state) const {
        state.counters["office start s"] = std::chrono::duration<double>(started_).count();
    }

private:
    static office::Connection headless(office::Connection connection) {
        connection.headless = true;
        return connection;
    }

    Environment environment_;  // first: the machine folder the office lives in
    office::Connection connection_;
    std::unique_ptr<ole::OfficeComRuntime> runtime_;
    std::shared_ptr<office::Office> office_;
    std::chrono::steady_clock::duration started_{};
};

}  // namespace orv::bench

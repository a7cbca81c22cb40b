// The machine's cost of waking a thread, beside handing a word over to a
// thread that keeps looking (quorvandelmist-bench --wake).
#pragma once

namespace qv::bench {

// Prints the one-way latencies for threads on cores kernA and kernB.
void wake_bench(int kernA, int kernB, int runden);

}  // namespace qv::bench

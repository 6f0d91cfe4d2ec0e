#pragma once

// User plus system time this process has used so far, in seconds.
double ProcessCpuSeconds();

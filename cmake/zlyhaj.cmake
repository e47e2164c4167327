# SPDX-License-Identifier: MIT
# A test that cannot run: fails with the reason it is given (cmake -DNP_CHYBA=... -P zlyhaj.cmake).
message(FATAL_ERROR "${NP_CHYBA}")

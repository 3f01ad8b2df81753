Signature: 8a477f597d28d172789f06886806bc55
# SPDX-FileCopyrightText: 2026 the veskns authors
# SPDX-License-Identifier: MIT
# A build folder is no part of the tree: tools that copy or lint the
# tree's own files (tar --exclude-caches, make dist) pass over a folder
# that holds this file as CACHEDIR.TAG (https://bford.info/cachedir/).
# Make puts it in its build folder, CMake in each tree it configures.

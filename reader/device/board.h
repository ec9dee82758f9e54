/* What the reader's device test needs of a board: a way to say what it read,
 * the file it holds, and an end. The reader itself uses none of it. */
#ifndef TAVREN_BOARD_H
#define TAVREN_BOARD_H

#include <stddef.h>

#include "tavren_reader.h"

void board_start(void);
void board_put(char c);
/* Copies `count` bytes of the board's file from `offset` on. */
void board_copy(unsigned char *into, tavren_offset offset, size_t count);
tavren_offset board_file_length(void);
void board_end(int status);

#endif

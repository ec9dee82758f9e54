/* A board with a C library's stdout: the PC and the other processors under
 * qemu-user (glibc), a Cortex-M under qemu-system-arm (picolibc, whose stdout
 * and exit go through semihosting). The file is a const array: on the Cortex-M
 * in flash. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "board.h"
#include "device_file.h"

void board_start(void) {}
void board_put(char c) { putchar(c); }
void board_copy(unsigned char *into, tavren_offset offset, size_t count) {
  memcpy(into, device_file + offset, count);
}
tavren_offset board_file_length(void) { return DEVICE_FILE_LENGTH; }
void board_end(int status) {
  fflush(stdout);
  exit(status);
}

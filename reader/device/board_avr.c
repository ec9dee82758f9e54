/* An ATmega328P under simavr (simavr_run.c): the file in PROGMEM, the output
 * on UART0, the exit status in GPIOR0. */
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>

#include "board.h"
#include "device_file.h"

void board_start(void) { UCSR0B = _BV(TXEN0); }
void board_put(char c) {
  loop_until_bit_is_set(UCSR0A, UDRE0);
  UDR0 = (unsigned char)c;
}
void board_copy(unsigned char *into, tavren_offset offset, size_t count) {
  memcpy_P(into, device_file + offset, count);
}
tavren_offset board_file_length(void) { return DEVICE_FILE_LENGTH; }
void board_end(int status) {
  /* The last byte is out once the data register is free again. */
  loop_until_bit_is_set(UCSR0A, UDRE0);
  GPIOR0 = (unsigned char)status;
  cli();
  sleep_cpu();
  for (;;) {
  }
}

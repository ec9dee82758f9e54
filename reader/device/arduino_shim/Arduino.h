/* The part of an Arduino core that the reader's example sketch uses, on an
 * ATmega328P's UART0, so that make device can build the sketch with avr-g++
 * and run it in simavr without the IDE's own core: Serial's begin, print and
 * println, PROGMEM, and a main that runs setup() and loop() once, then ends
 * the simulation through GPIOR0. */
#ifndef TAVREN_ARDUINO_SHIM_H
#define TAVREN_ARDUINO_SHIM_H

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>
#include <stddef.h>

class SerialPort {
 public:
  void begin(long) { UCSR0B = _BV(TXEN0); }
  void print(char c) {
    loop_until_bit_is_set(UCSR0A, UDRE0);
    UDR0 = static_cast<unsigned char>(c);
  }
  void print(const char *text) {
    while (*text) print(*text++);
  }
  void print(int value) {
    char digits[7];
    int n = 0;
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    if (value < 0) print('-');
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    while (n) print(digits[--n]);
  }
  void println() { print("\r\n"); }
  void println(const char *text) {
    print(text);
    println();
  }
};

static SerialPort Serial;

void setup();
void loop();

int main() {
  setup();
  loop();
  loop_until_bit_is_set(UCSR0A, UDRE0);
  GPIOR0 = 0;
  cli();
  sleep_cpu();
  for (;;) {
  }
}

#endif

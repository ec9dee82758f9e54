/* Runs an AVR program in simavr as a board would: the bytes it sends on
 * UART0 go to standard output exactly as sent, a byte written to GPIOR0 is
 * its exit status, and writing 1 and then 0 to GPIOR1 measures the cycles in
 * between, reported on standard error as "cycles N".
 *   simavr_run MCU HZ PROGRAM.elf */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <simavr/avr_uart.h>
#include <simavr/sim_avr.h>
#include <simavr/sim_elf.h>
#include <simavr/sim_io.h>
#include <simavr/sim_irq.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { GPIOR0 = 0x3E, GPIOR1 = 0x4A };

static int status = -1;
static avr_cycle_count_t started;

static void uart_byte(struct avr_irq_t *irq, uint32_t value, void *param) {
  (void)irq;
  (void)param;
  putchar((int)(value & 0xFF));
}

static void exit_status(avr_t *avr, avr_io_addr_t addr, uint8_t v, void *param) {
  (void)addr;
  (void)param;
  avr->data[GPIOR0] = v;
  status = v;
}

static void stopwatch(avr_t *avr, avr_io_addr_t addr, uint8_t v, void *param) {
  (void)addr;
  (void)param;
  avr->data[GPIOR1] = v;
  if (v) {
    started = avr->cycle;
  } else {
    fprintf(stderr, "cycles %llu\n", (unsigned long long)(avr->cycle - started));
  }
}

int main(int argc, char **argv) {
  elf_firmware_t firmware;
  avr_t *avr;
  uint32_t flags = 0;
  int state, saved, quiet;
  bool loaded;
  memset(&firmware, 0, sizeof firmware);
  if (argc != 4) {
    fprintf(stderr, "usage: simavr_run MCU HZ PROGRAM.elf\n");
    return 2;
  }
  /* The loader reports on standard output, which is the program's alone. */
  fflush(stdout);
  saved = dup(STDOUT_FILENO);
  quiet = open("/dev/null", O_WRONLY);
  dup2(quiet, STDOUT_FILENO);
  close(quiet);
  loaded = elf_read_firmware(argv[3], &firmware) == 0;
  avr = avr_make_mcu_by_name(argv[1]);
  if (avr) {
    avr_init(avr);
    avr->log = LOG_ERROR;
    avr_load_firmware(avr, &firmware);
  }
  fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  if (!loaded) {
    fprintf(stderr, "simavr_run: cannot read %s\n", argv[3]);
    return 2;
  }
  if (!avr) {
    fprintf(stderr, "simavr_run: no processor %s\n", argv[1]);
    return 2;
  }
  avr->frequency = (uint32_t)strtoul(argv[2], NULL, 10);
  /* Raw bytes only: no console lines of its own. */
  avr_ioctl(avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
  flags &= ~(uint32_t)AVR_UART_FLAG_STDIO;
  avr_ioctl(avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
  avr_irq_register_notify(avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT),
                          uart_byte, NULL);
  avr_register_io_write(avr, GPIOR0, exit_status, NULL);
  avr_register_io_write(avr, GPIOR1, stopwatch, NULL);
  do {
    state = avr_run(avr);
  } while (state != cpu_Done && state != cpu_Crashed);
  fflush(stdout);
  if (state == cpu_Crashed) {
    fprintf(stderr, "simavr_run: %s crashed\n", argv[3]);
    return 3;
  }
  if (status < 0) {
    fprintf(stderr, "simavr_run: %s stopped without an exit status\n", argv[3]);
    return 3;
  }
  return status;
}

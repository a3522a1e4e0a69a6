#pragma once
/* The simulated BT848 card: the driver interface of hwiodrv.dll and the
 * control interface that tests and tools use to set the card up and see what
 * it received. Plain C, exported with C linkage and __cdecl from hwiodrv.dll
 * (Windows) and libhwiodrv.so (native).
 *
 * One card for every process: on Windows the card's state lives in a named
 * shared memory section, so that the program, the plug-in and a test driver
 * that load the library see one card. The section is named by the
 * environment variable ETHERON_SIM_CARD when it is set (read when a process
 * first touches the card), else "EtheronSimCard"; parallel tests give each
 * test its own name. Natively the card lives in the loading process.
 *
 * The card starts (and SimReset returns it to) its power-on state: a Bt878
 * (device 0x036E), the tuner's power-on-reset flag set, no divider received,
 * audio routed when GPIO_DATA & 0xF == 0x4, no key held, an empty trace, and
 * the stations of "hwiodrv.ini" beside the library when that file has a
 * section "Stations", else the built-in dozen. In that section an entry
 * "<Frequency>=<1 stereo | 0 mono> ; <name>" is a station and an entry
 * "<Frequency>.Programme=<left tones> | <right tones>" its programme: up to
 * SIM_PROGRAMME_TONES tones a channel in Hz (20 to 20000), spaces between
 * them, e.g. "10290.Programme=440 660 | 550 825"; without the "|" both
 * channels carry the same tones. A station without a programme entry (or
 * with one that does not read) plays the programme of the built-in station on
 * its frequency, else that of the built-in station at its place in the
 * table. An entry "<Frequency>.TimeSignal=1" adds the time signal to both
 * channels of the station's programme (SimTimeSignalHz below). */

#include <stdint.h>

#ifdef _WIN32
#define SIM_API __declspec(dllexport)
#else
#define SIM_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The driver interface: what the program and the plug-in bind. */
SIM_API int pciGetHardwareResources(uint32_t vendor, uint32_t device, uint32_t* res1, uint32_t* res2,
                                    uint32_t* res3);
SIM_API int isDriverOpened(void);
/* Registers read 0xFFFFFFFF and ignore writes in a process that has not
 * mapped them. */
SIM_API uint32_t memoryMap(uint32_t res1, uint32_t res2);
SIM_API void memoryUnmap(uint32_t res1, uint32_t res2);
SIM_API uint32_t memoryRead(uint32_t offset);
SIM_API void memoryWrite(uint32_t offset, uint32_t value);

/* Set-up. */
SIM_API void SimReset(void);
/* The PCI device id the card answers for (vendor 0x109E); 0 = no card. */
SIM_API void SimSetDeviceId(uint32_t device);
/* Adds a station or replaces the one on the same Frequency (10 kHz units);
 * returns 0 when the table is full. */
SIM_API int SimSetStation(int32_t frequency, int32_t stereo, const char* name);
SIM_API void SimClearStations(void);
/* GPIO_DATA bits under mask equal to value route the tuner's audio out. */
SIM_API void SimSetAudioRoute(uint32_t mask, uint32_t value);
/* Holds a remote key: way 1 raises pin 16 with the code at pins 19..23;
 * way 2 raises pin 23 with the code at pins 15..22 while pins 12 to 14 are
 * driven high. A negative code releases the key. */
SIM_API void SimHoldRemoteKey(int32_t way, int32_t code);
/* Makes every status read return the byte given; a negative value returns
 * to the tuner model. */
SIM_API void SimSetStatusOverride(int32_t status);

/* A station's programme: the tones of each channel, in Hz; 0 ends a list.
 * With timeSignal set, one more tone beside them on both channels tells the
 * second of the shared time base (SimAir.clockUs): SIM_TIME_SIGNAL_BASE_HZ +
 * (second mod SIM_TIME_SIGNAL_SECONDS) * SIM_TIME_SIGNAL_STEP_HZ, 1000 Hz to
 * 4800 Hz, so that a listener tells which of 20 seconds it hears, also
 * 5 s behind or ahead. */
#define SIM_PROGRAMME_TONES 4
#define SIM_TIME_SIGNAL_BASE_HZ 1000
#define SIM_TIME_SIGNAL_STEP_HZ 200
#define SIM_TIME_SIGNAL_SECONDS 20
typedef struct SimProgramme {
  int32_t toneHz[2][SIM_PROGRAMME_TONES]; /* left, right */
  int32_t timeSignal;                     /* 1: the time signal beside the tones */
} SimProgramme;
/* Sets the tones of the station on Frequency from the text form of
 * "hwiodrv.ini", keeping its time signal; returns 0 (programme unchanged)
 * when there is no such station or the text does not read. */
SIM_API int SimSetProgramme(int32_t frequency, const char* programme);
/* Switches the time signal of the station on Frequency on (1) or off (0);
 * returns 0 when there is no such station. */
SIM_API int SimSetTimeSignal(int32_t frequency, int32_t on);

/* What the tuner's audio output carries now: what a broadcaster plays. */
typedef struct SimAir {
  int32_t muted;    /* 1: nothing reaches the card's output */
  int32_t station;  /* the received station's Frequency (10 kHz units); 0: none */
  int32_t offsetHz; /* the station's frequency minus the tuned one */
  int32_t stereo;   /* 1: decoded in stereo, else left and right are mixed */
  SimProgramme programme;
  int64_t clockUs;  /* the system's monotonic clock, which every process shares, when read */
} SimAir;
SIM_API void SimAirState(SimAir* air);

/* What the card holds. */
/* The tuned frequency in kHz (divider x step - IF); 0 before a divider. */
SIM_API int32_t SimTunedFrequencyKHz(void);
SIM_API uint32_t SimDivider(void);
SIM_API uint32_t SimBandByte(void);
SIM_API uint32_t SimControlByte(void);
/* 1 when the tuner's audio does not reach the card's output. */
SIM_API int SimIsMuted(void);
/* A register as the card holds it, without the side effects of a read. */
SIM_API uint32_t SimPeekRegister(uint32_t offset);
/* The status byte a read would give now. */
SIM_API uint32_t SimStatusByte(void);

/* The trace: every register write in order, the last SIM_TRACE_LENGTH kept.
 * For a write to the I2C register (0x110) acked tells whether the addressed
 * device answered. */
#define SIM_TRACE_LENGTH 1024
typedef struct SimTraceEntry {
  uint32_t offset;
  uint32_t value;
  uint32_t acked;
} SimTraceEntry;
SIM_API uint32_t SimTraceCount(void);
/* 0 when index is not below SimTraceCount(); index 0 is the oldest kept. */
SIM_API int SimTraceAt(uint32_t index, SimTraceEntry* entry);
SIM_API void SimClearTrace(void);

/* The I2C bus's timing since the last SimClearTrace, on the system's
 * monotonic clock: the transfers started (writes of the I2C register; a
 * chained transaction, or one on a Bt848's lines, counts once), the
 * shortest time between the starts of two transfers, the reads whose result
 * was looked at (the first read of INT_STAT after a read transfer), and the
 * shortest time from such a read's start to that look. The gap before the
 * first transfer after a clear counts from the transfer before the clear.
 * SIM_NO_GAP where nothing was measured. */
#define SIM_NO_GAP 0xFFFFFFFFu
typedef struct SimBusTiming {
  uint32_t transfers;
  uint32_t shortestGapUs;
  uint32_t resultReads;
  uint32_t shortestResultWaitUs;
} SimBusTiming;
SIM_API void SimGetBusTiming(SimBusTiming* timing);

/* A station's RDS programme. Texts are in the RDS character table's codes
 * (rds/RdsText.h); in "hwiodrv.ini" they are written in Windows-1252 and
 * brought to the table. Entries beside the station's: "<F>.RDS=0" (none),
 * "<F>.PI=0xC201", "<F>.PS=EUROPA+", "<F>.RT=text", "<F>.RTFlag=A|B",
 * "<F>.PTY=10", "<F>.TP=1", "<F>.TA=0", "<F>.CT=1", "<F>.AF=10290 10470",
 * "<F>.RdsErrors=0.001" (the bit-error rate on the station; it grows off
 * the station as the hiss does). A station without entries sends a PI and a
 * PS made of its name. The card's section "Card" has "RDS=0x10" (the chip's
 * 7-bit address, 0x10 by default) or "RDS=none". */
#define SIM_RDS_PS 8
#define SIM_RDS_RT 64
#define SIM_RDS_AFS 8
typedef struct SimRds {
  int32_t on;
  uint32_t pi;
  int32_t pty, tp, ta, ct;
  int32_t textFlag; /* the RadioText's A/B flag: 0 A, 1 B */
  char ps[SIM_RDS_PS];
  char radioText[SIM_RDS_RT + 1]; /* up to its NUL; a shorter text is sent ended by 0x0D */
  int32_t afCount;
  int32_t af[SIM_RDS_AFS]; /* Frequencies, 10 kHz units */
  int32_t errorsPerMillion; /* bit errors on the station */
} SimRds;
/* Returns 0 when there is no station on Frequency. */
SIM_API int SimSetRds(int32_t frequency, const SimRds* rds);
SIM_API int SimGetRds(int32_t frequency, SimRds* rds);
/* The RDS chip's 7-bit address; 0: the card has none. */
SIM_API void SimSetRdsAddress(uint32_t address);
/* Holds the RDS chip's clock (microseconds of its time base) where given;
 * negative: the system's monotonic clock, which every process shares. */
SIM_API void SimSetRdsClock(int64_t us);

/* Ends the calling process with the given code while it holds the card's
 * lock, as a process killed in the middle of a register access does. */
SIM_API void SimExitHoldingLock(uint32_t code);

#ifdef __cplusplus
}
#endif

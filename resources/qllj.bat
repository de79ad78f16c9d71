@echo off
rem Clears the current user's temporary files; files in use are skipped. The program does this work itself
rem ("清理系统垃圾"); this file is kept for a run by hand. It refuses a temporary folder that is unset, not a
rem full path, a drive's root, the Windows folder or a user's profile, and deletes only inside the folder.
setlocal EnableExtensions DisableDelayedExpansion
set "FOLDER=%TEMP%"
:trim
if not defined FOLDER goto refuse
if "%FOLDER:~-1%"=="\" set "FOLDER=%FOLDER:~0,-1%" & goto trim
rem A full path on a drive, not the drive's root, with no "." or ".." parts.
if not "%FOLDER:~1,2%"==":\" goto refuse
if "%FOLDER:~3%"=="" goto refuse
set "PLAIN=%FOLDER:\.=%"
if not "%PLAIN%"=="%FOLDER%" goto refuse
if /i "%FOLDER%"=="%SystemRoot%" goto refuse
if /i "%FOLDER%"=="%windir%" goto refuse
if /i "%FOLDER%"=="%USERPROFILE%" goto refuse
if /i "%FOLDER%"=="%SystemDrive%\Users" goto refuse
if not exist "%FOLDER%\" goto refuse
rem The folder must really be the current one before anything is deleted in it.
pushd "%FOLDER%\"
if /i not "%CD%"=="%FOLDER%" goto refuse
rem Relative to the temporary folder, which is now the current one. A link to a folder (a junction) is
rem never entered: it may lead anywhere.
del /f /q * >nul 2>&1
for /d %%d in (*) do call :folder "%%d" "%%~ad"
popd
echo OK
pause
exit /b 0
:folder
rem %1 is a folder inside the temporary folder, %2 its attributes: "l" marks a link, removed and not entered.
set "ATTRIBUTES=%~2"
if not "%ATTRIBUTES:l=%"=="%ATTRIBUTES%" rd "%~1" >nul 2>&1 & exit /b
rd /s /q "%~1" >nul 2>&1
exit /b
:refuse
echo 临时文件夹"%TEMP%"不是可以清理的文件夹，没有删除任何文件。
pause
exit /b 1
